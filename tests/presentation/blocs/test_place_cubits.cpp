// The address search, map picking, home and saved-place state holders: the exact states they
// deliver, driven by stand-in use cases (and an in-process host for the home screen).

#include "core/geometry/geo_math.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "place_use_case_fakes.h"
#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/blocs/home/home_cubit.h"
#include "presentation/blocs/list_save_place/list_save_place_cubit.h"
#include "presentation/blocs/pick_address/pick_address_cubit.h"
#include "support/fake_host.h"
#include "support/json_text.h"
#include "support/log_capture.h"

#include <QTest>

#include <vector>

using namespace corvela;
using namespace corvela::test;

namespace {

// Every state a cubit delivers, in order.
template<typename CubitT> auto record(CubitT &cubit)
{
    // The list is shared between the connection and the caller, so it outlives this call. The
    // cubit is also the context object, which ends the connection with it. States delivered before
    // record() is called are not in the list, so call order matters in each test.
    auto seen = std::make_shared<QList<std::decay_t<decltype(cubit.state())>>>();
    QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [&cubit, seen] { seen->append(cubit.state()); });
    return seen;
}

// Filters a list of variant states down to one alternative, keeping their order. It returns
// copies, so the result may be shorter than the input or empty; check the size before calling
// first() or last().
template<typename Kind, typename List> QList<Kind> only(const List &states)
{
    QList<Kind> out;
    for (const auto &s : states)
        if (const auto *k = std::get_if<Kind>(&s))
            out.append(*k);
    return out;
}

// The full address gets a ", District 1" tail while the last argument stays the bare name, so a
// test can tell which of the two a cubit used.
RouteStop stopAt(const QString &name, double lat, double lng)
{
    return RouteStop(name + QStringLiteral(", District 1"), lat, lng, name);
}

Feature featureAt(const QString &name, double lat, double lng)
{
    Feature f;
    // Coordinates go in longitude first, the GeoJSON order, although the parameters come latitude
    // first. Swapping them would put the point far away and break each distance test.
    f.geometry = Geometry{QStringLiteral("Point"), {lng, lat}};
    f.properties.name = name + QStringLiteral(", District 1");
    f.properties.source = QStringLiteral("corvela");
    return f;
}

// The latitude `meters` north of (lat, lng), found on the geodesic distance itself.
double northBy(double lat, double lng, double meters)
{
    // Bisection over a bracket of 0.01 degrees of latitude, roughly 1.1 km. A larger `meters`
    // would just return the upper end, so keep requests below that. 80 halvings shrink the bracket
    // past what a double can resolve.
    double lo = lat, hi = lat + 0.01;
    for (int i = 0; i < 80; ++i) {
        // If the midpoint is still nearer than `meters`, the lower bound moves up to it, otherwise
        // the upper bound moves down. For 100.5 m the first midpoint is about 550 m away, so the
        // upper bound halves first.
        const double mid = (lo + hi) / 2;
        (GeoMath::distance(lat, lng, mid, lng) < meters ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The common reference point: stops and features are placed on it or a measured distance north of
// it.
constexpr double kLat = 10.7769, kLng = 106.7009;

using FakeAutoComplete = FakeUseCase<QueryAutoCompleteUsecase, AutoComplete, QueryAutoCompleteParam>;

struct AddLocationFixture
{
    std::shared_ptr<FakeAutoComplete> search = std::make_shared<FakeAutoComplete>();
    std::shared_ptr<FakeServiceList> services = std::make_shared<FakeServiceList>();
    std::shared_ptr<FakePlaceDetail> detail = std::make_shared<FakePlaceDetail>();
    std::shared_ptr<FakeLocalStops> localStops = std::make_shared<FakeLocalStops>();
    AddLocationCubit cubit{search, nullptr, detail, nullptr, localStops, services, nullptr};
};

// One search of a run: its text, how long its answer takes, and whether it fails.
struct Search
{
    QString text;
    int delayMs = 0;
    bool fails = false;
};

} // namespace

// Has to stand at global scope and after the full definition of Search, which is why the unnamed
// namespace is closed before it and opened again after. It lets the list travel through the QTest
// data table.
Q_DECLARE_METATYPE(QList<Search>)

namespace {

struct HomeFixture
{
    std::shared_ptr<FakePendingOrder> pending = std::make_shared<FakePendingOrder>();
    std::shared_ptr<FakeOnGoingOrders> onGoing = std::make_shared<FakeOnGoingOrders>();
    std::shared_ptr<FakeCurrentLocation> location = std::make_shared<FakeCurrentLocation>();
    std::shared_ptr<AppConfig> config = std::make_shared<AppConfig>();
    std::shared_ptr<EventBus> bus = std::make_shared<EventBus>();
    // Builds the dependencies on request instead of holding a cubit: HomeCubit may run its
    // start-up check in its constructor, so a test must script the fakes first. The fixture keeps
    // its own pointers to config and bus, to read or fire on them later.
    HomeCubit::Dependencies deps() { return {nullptr, nullptr, pending, onGoing, config, location, bus}; }
};

} // namespace

// Holds no members: each test builds its own fakes and cubit, so no state passes from one test or
// data row to the next.
class PlaceCubitsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void supportChecksEachDeliverLoadingThenResult()
    {
        AddLocationFixture f;
        LogCapture log;
        auto seen = record(f.cubit);
        const RouteStop pickup = stopAt(QStringLiteral("Ben Thanh"), kLat, kLng);

        // Three answers are queued for the three calls below: one provider means supported, while
        // an empty list and a failure both mean not supported.
        f.services->succeed({ServiceProvider{}});
        f.services->succeed({});
        f.services->fail(someError());
        for (int i = 0; i < 3; ++i)
            QCoro::waitFor(f.cubit.checkLocationNotSupport(pickup));
        // A second "not supported" right after the first still arrives: the loading states
        // stand between them.
        QCOMPARE(seen->size(), 9);
        // Three states for each call, nine in all. Loading is switched off before the result is
        // delivered, so a change of that order fails here too.
        const QList<AddLocationState> expected = {
            UILoadingState{true}, UILoadingState{false}, PickupLocationIsSupport{pickup},
            UILoadingState{true}, UILoadingState{false}, PickupLocationNotSupport{},
            UILoadingState{true}, UILoadingState{false}, PickupLocationNotSupport{},
        };
        // Comparing through a bool means a mismatch prints only true or false; the size check
        // before it gives the first hint of what differs.
        QCOMPARE(*seen == expected, true);
        QCOMPARE(f.services->asks.first().lat, kLat);
        // An empty answer and a failed one deliver the same states, so the log is the only place
        // where this test can tell them apart.
        QCOMPARE(log.debugs.filter(QStringLiteral("checkLocationNotSupport ")),
                 QStringList({QStringLiteral("checkLocationNotSupport SUCCESS"),
                              QStringLiteral("checkLocationNotSupport EMPTY"),
                              QStringLiteral("checkLocationNotSupport FAIL")}));
    }

    void searchAnswersOlderThanTheLatestSearchAreDropped_data()
    {
        QTest::addColumn<QList<Search>>("searches");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("answers in order: each shows")
            << QList<Search>{{"Ben T", 0}, {"Ben Thanh", 60}} << QStringList{"Ben T", "Ben Thanh"};
        // The answers come back in reverse: "Ben Thanh" at once, "Ben Th" after 60 ms, "Ben T"
        // after 120 ms. Only the first to arrive belongs to the latest search, so the other two
        // must not replace it.
        QTest::newRow("older answered last")
            << QList<Search>{{"Ben T", 120}, {"Ben Th", 60}, {"Ben Thanh", 0}} << QStringList{"Ben Thanh"};
        // A failed latest search still outdates the earlier one: "Ben T" arrives 120 ms later with
        // a good answer, and nothing is shown.
        QTest::newRow("latest failed, older answered last")
            << QList<Search>{{"Ben T", 120}, {"Ben Thanh", 0, true}} << QStringList{};
    }

    void searchAnswersOlderThanTheLatestSearchAreDropped()
    {
        QFETCH(QList<Search>, searches);
        QFETCH(QStringList, shown);
        AddLocationFixture f;
        auto seen = record(f.cubit);
        // Holds the started searches so that they overlap. Waiting for each one inside the
        // starting loop would run them one after another, and no answer could ever be late.
        std::vector<QCoro::Task<>> running;
        // All answers are scripted before the first search starts, in the same order as the
        // searches, so each text gets its own delay and outcome.
        for (const Search &s : searches) {
            const auto delay = std::chrono::milliseconds(s.delayMs);
            if (s.fails)
                f.search->fail(someError(), delay);
            else
                f.search->succeed(AutoComplete{{QStringLiteral("corvela")}, {featureAt(s.text, kLat, kLng)}}, delay);
        }
        for (const Search &s : searches) {
            QueryAutoCompleteParam param;
            param.text = s.text;
            running.push_back(f.cubit.queryAutoComplete(param));
        }
        // Waits for every search, including the outdated ones, so a late answer has had its chance
        // to show up wrongly before the list is read. A task can only be moved, not copied.
        for (QCoro::Task<> &task : running)
            QCoro::waitFor(std::move(task));

        QStringList delivered;
        // Each answer carries its search text as the feature name; cutting at the first comma
        // removes ", District 1" and gives back the text that was searched.
        for (const auto &answer : only<UIDataLoadedState<AutoComplete>>(*seen))
            delivered.append(answer.data.features.first().properties.name.section(u',', 0, 0));
        QCOMPARE(delivered, shown);
    }

    void placeDetailIsNamedAsTheSuggestion()
    {
        AddLocationFixture f;
        auto seen = record(f.cubit);
        Feature suggestion = featureAt(QStringLiteral("Saigon Centre"), kLat, kLng);
        suggestion.properties.sessiontoken = QStringLiteral("tok-7");
        // Address and position both differ from the suggestion's, so the checks below show which
        // source each part of the stop comes from.
        f.detail->succeed(PlaceDetail{QStringLiteral("65 Le Loi, Ben Nghe, Ho Chi Minh City"), 10.7731, 106.7004});
        QCoro::waitFor(f.cubit.getPlaceDetail(suggestion));

        const GetPlaceDetailParam &asked = f.detail->asks.first();
        QCOMPARE(asked.placeId, QString()); // no place id: an empty one is sent
        QCOMPARE(asked.sessiontoken, QStringLiteral("tok-7"));
        QCOMPARE(asked.address, suggestion.properties.name);
        QCOMPARE(asked.fields, QStringLiteral("name,formatted_address,types,geometry"));
        const auto details = only<UIDataLoadedState<PlaceDetail>>(*seen);
        QCOMPARE(details.size(), 1);
        const RouteStop stop = details.first().data.mapToRouteStop();
        QCOMPARE(stop.address, suggestion.properties.name); // the detail's own address never reaches the stop
        // The position does come from the detail: 10.7731, not the suggestion's 10.7769.
        QCOMPARE(stop.lat, 10.7731);
    }

    void failedRecentPlacesReadGivesNothing()
    {
        AddLocationFixture f;
        auto seen = record(f.cubit);
        f.localStops->fail(someError());
        QCoro::waitFor(f.cubit.getLocalRouteStops());
        // A failed read still arrives as GetLocalRouteStopsSuccess, but with routeStops unset,
        // which a listener can tell apart from an empty list.
        QCOMPARE(only<GetLocalRouteStopsSuccess>(*seen).size(), 1);
        QVERIFY(!only<GetLocalRouteStopsSuccess>(*seen).first().routeStops.has_value());
    }

    void restNearAKnownPlace_data()
    {
        QTest::addColumn<double>("meters");
        QTest::addColumn<bool>("reused");
        // The two rows stand half a metre either side of 10 m, so they pin the reuse limit without
        // depending on the exact boundary value.
        QTest::newRow("9.5 m: reused") << 9.5 << true;
        QTest::newRow("10.5 m: looked up") << 10.5 << false;
    }
    void restNearAKnownPlace()
    {
        QFETCH(double, meters);
        QFETCH(bool, reused);
        auto geo = std::make_shared<FakeGeoLocation>();
        auto nearBy = std::make_shared<FakeNearBy>();
        PickAddressCubit cubit(nearBy, geo);
        const RouteStop known = stopAt(QStringLiteral("Ben Thanh"), kLat, kLng);
        cubit.initTargetAddress(known);
        // Scripted for both rows: if the 9.5 m row did look the place up, the target would become
        // "Elsewhere" and the name check would fail as well.
        geo->succeed(featureAt(QStringLiteral("Elsewhere"), kLat, kLng));

        QCoro::waitFor(cubit.onMapCameraMoved(LatLng{northBy(kLat, kLng, meters), kLng}));
        QCOMPARE(geo->asks.isEmpty(), reused);
        QVERIFY(cubit.targetAddress().has_value());
        // In the 10.5 m row the looked-up place lies at the known point, 10.5 m from the new
        // centre and so well inside the 100 m limit for taking it.
        QCOMPARE(cubit.targetAddress()->shortAddress, reused ? known.shortAddress : QStringLiteral("Elsewhere"));
    }

    void lookedUpPlaceIsTakenOnlyWithin100m_data()
    {
        QTest::addColumn<double>("meters");
        QTest::addColumn<bool>("taken");
        QTest::newRow("99.5 m") << 99.5 << true;
        QTest::newRow("100.5 m") << 100.5 << false;
    }
    void lookedUpPlaceIsTakenOnlyWithin100m()
    {
        QFETCH(double, meters);
        QFETCH(bool, taken);
        auto geo = std::make_shared<FakeGeoLocation>();
        PickAddressCubit cubit(std::make_shared<FakeNearBy>(), geo);
        auto seen = record(cubit);
        geo->succeed(featureAt(QStringLiteral("Opera House"), northBy(kLat, kLng, meters), kLng));
        QCoro::waitFor(cubit.geoLocation(LatLng{kLat, kLng}));
        QCOMPARE(geo->asks.size(), 1);
        // The last button state is the one that counts, as earlier ones may be delivered while the
        // lookup runs.
        QCOMPARE(only<ConfirmBtnState>(*seen).last().enabled, taken);
        const auto result = only<PickAddressState>(*seen).last();
        // A place 100.5 m away is still listed as a candidate; it just does not become the target,
        // and the confirm button stays disabled.
        QCOMPARE(result.candidates.size(), 1);
        QCOMPARE(result.targetAddress.has_value(), taken);
    }

    void nearestCandidateWinsAndGetsItsDefaultEntrance()
    {
        auto geo = std::make_shared<FakeGeoLocation>();
        auto nearBy = std::make_shared<FakeNearBy>();
        PickAddressCubit cubit(nearBy, geo);
        auto seen = record(cubit);
        // The farthest place is put first in the answer, so taking the first entry without
        // comparing distances would fail.
        Feature far = featureAt(QStringLiteral("Far"), northBy(kLat, kLng, 60), kLng);
        Feature nearA = featureAt(QStringLiteral("Near A"), northBy(kLat, kLng, 20), kLng);
        // Copied before the entrances are added, so Near B shares the exact position of Near A but
        // has no entrances. The tie is then decided by list order alone.
        Feature nearB = nearA;
        nearB.properties.name = QStringLiteral("Near B, District 1");
        nearA.properties.entrances = QList<Entrance>{Entrance{}, Entrance{}};
        nearBy->succeed({far, nearA, nearB});
        nearBy->fail(someError()); // for the second lookup
        // reverse geocoding fails: nearby places are asked, with the loading states around it
        QCoro::waitFor(cubit.geoLocation(LatLng{kLat, kLng}));
        QCOMPARE(only<UILoadingState>(*seen), QList<UILoadingState>({UILoadingState{true}, UILoadingState{false}}));
        QCOMPARE(cubit.targetAddress()->shortAddress, QStringLiteral("Near A")); // first of equals
        // Only the target's copy gets its first entrance selected. The candidate at index 1 is the
        // same Near A, and it must remain unselected.
        QVERIFY(cubit.targetAddress()->entrances->first().isSelected);
        QVERIFY(!cubit.candidates().at(1).entrances->first().isSelected); // candidates stay as found

        // both lookups fail: the previous target stays, nothing more is emitted after loading
        seen->clear();
        QCoro::waitFor(cubit.geoLocation(LatLng{kLat + 0.01, kLng}));
        // The two states are loading on and loading off; a further candidate or button state would
        // raise the count.
        QCOMPARE(seen->size(), 2);
        QCOMPARE(cubit.targetAddress()->shortAddress, QStringLiteral("Near A"));
    }

    void restAtTheSameCentreOnlyStopsDragging()
    {
        auto geo = std::make_shared<FakeGeoLocation>();
        PickAddressCubit cubit(std::make_shared<FakeNearBy>(), geo);
        geo->succeed(featureAt(QStringLiteral("Here"), kLat, kLng));
        // This first rest does the one lookup and sets the centre that the later rest is compared
        // with. Recording starts after it, so its states stay out of the expected list.
        QCoro::waitFor(cubit.onMapCameraMoved(LatLng{kLat, kLng}));
        auto seen = record(cubit);
        cubit.onMapCameraMoving();
        QCoro::waitFor(cubit.onMapCameraMoved(LatLng{kLat, kLng}));
        const QList<PickAddressCubitState> expected = {DraggingState{true}, ConfirmBtnState{false},
                                                       DraggingState{false}};
        QCOMPARE(*seen == expected, true);
        // Still one: the second rest at the same centre asked for nothing.
        QCOMPARE(geo->asks.size(), 1);
    }

    void createOrderRequestFromTheHost_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("onGoing");
        QTest::addColumn<QStringList>("slots"); // "-" for an empty slot; empty list = no request state
        QTest::addColumn<QString>("promo");
        // The null in the path stays as an empty slot instead of closing the gap. The first stop
        // has no short_address and is shortened at the comma to "12 Main St"; the last one uses
        // its own "Opera House" over the address "Opera".
        QTest::newRow("middle slot empty")
            << "{'path':[{'lat':10.77,'lng':106.70,'address':'12 Main St, District 1'},null,"
               "{'lat':10.78,'lng':106.69,'address':'Opera','short_address':'Opera House'}],'promo_code':'SAVE10'}"
            << false << QStringList({QStringLiteral("12 Main St"), QStringLiteral("-"), QStringLiteral("Opera House")})
            << "SAVE10";
        // The path is valid, so without the ongoing order this row would deliver a request.
        QTest::newRow("ongoing order wins")
            << "{'path':[{'lat':10.77,'lng':106.70,'address':'A, B'},{'lat':10.78,'lng':106.69,'address':'C, D'}]}"
            << true << QStringList() << "";
        // A promo code of the wrong type refuses the whole request, not just the code: no request
        // state arrives and the config holds no promo.
        QTest::newRow("non-text promo code drops it") << "{'path':[],'promo_code':5}" << false << QStringList() << "";
        // "(empty)" stands for a request that arrives without stops, since an empty list in this
        // column already means that no request arrives.
        QTest::newRow("no path") << "{'service_id':'bike'}" << false << QStringList({QStringLiteral("(empty)")}) << "";
    }
    void createOrderRequestFromTheHost()
    {
        QFETCH(QString, request);
        QFETCH(bool, onGoing);
        // This variable name builds only with Qt's lower-case keyword macros switched off;
        // otherwise `slots` would be defined away. Keep writing Q_SLOTS in this file.
        QFETCH(QStringList, slots);
        QFETCH(QString, promo);
        FakeHost host;
        LogCapture log; // a refused request is logged, not shown
        // Both the host's answer and the ongoing orders must be in place before the cubit is
        // constructed, because its constructor may already ask for them.
        host.answer(QStringLiteral("createOrderDeeplink"), QString::fromUtf8(j(request.toUtf8().constData())));
        HomeFixture f;
        f.onGoing->succeed(onGoing ? QList<Order>{Order{}} : QList<Order>{});
        HomeCubit cubit(f.deps());
        // An in-process host and stand-in use cases may finish the whole check inside the
        // constructor, so the outcome is read from the current state once it has arrived.
        const auto current = [&cubit] { return QList<HomeState>{cubit.state()}; };
        if (onGoing)
            QTRY_COMPARE(only<HasOnGoingOrderState>(current()).size(), 1);
        else if (!slots.isEmpty())
            QTRY_COMPARE(only<HasCreateOrderRequestState>(current()).size(), 1);
        else
            QTest::qWait(50); // nothing is to arrive: leave it the time to show otherwise
        const QList<HomeState> seen = current();

        QCOMPARE(only<HasOnGoingOrderState>(seen).size(), onGoing ? 1 : 0);
        const auto requests = only<HasCreateOrderRequestState>(seen);
        if (slots.isEmpty()) {
            QVERIFY(requests.isEmpty());
        } else {
            QCOMPARE(requests.size(), 1);
            QStringList got;
            for (const auto &slot : requests.first().routeStops)
                got.append(slot ? slot->shortAddress : QStringLiteral("-"));
            QCOMPARE(got.isEmpty() ? QStringList({QStringLiteral("(empty)")}) : got, slots);
        }
        // An unset promo code and an empty one count as the same here.
        QCOMPARE(f.config->promoCode.value_or(QString()), promo);
    }

    void pendingOrderEventsReloadUntilClose()
    {
        FakeHost host; // no create-order request waiting
        HomeFixture f;
        f.pending->fail();
        HomeCubit cubit(f.deps());
        // A second party on the same bus, standing in for whatever announces new orders; the cubit
        // is reached through the bus alone.
        struct Booking : EventBusMixin
        {
            using EventBusMixin::EventBusMixin;
        } booking(f.bus);
        booking.fireEvent(PendingOrderCreatedEvent{});
        // The reload's own answer is scripted to fail, which does not matter: this test counts
        // only how often the pending order is asked for.
        QTRY_COMPARE(f.pending->asks, 1);
        cubit.close();
        booking.fireEvent(PendingOrderCreatedEvent{});
        // A reload after close() would come through the event loop, so it gets 30 ms to show
        // itself before the count is read again.
        QTest::qWait(30);
        QCOMPARE(f.pending->asks, 1);
    }

    void twoEmptyLocationsDeliverOnce()
    {
        FakeHost host;
        HomeFixture f;
        HomeCubit cubit(f.deps());
        auto seen = record(cubit);
        QCoro::waitFor(cubit.getCurrentLocationSDK());
        QCoro::waitFor(cubit.getCurrentLocationSDK());
        // The second call produces a state equal to the current one, with no loading states in
        // between, so it is not delivered again.
        QCOMPARE(only<UIDataLoadedState<std::optional<RouteStop>>>(*seen).size(), 1);
    }

    void savedPlacesListLoading()
    {
        auto places = std::make_shared<FakeSavePlaces>();
        ListSavePlaceCubit cubit(places);
        auto seen = record(cubit);
        places->succeed({SavePlace{}});
        places->fail(someError());
        QCoro::waitFor(cubit.getSavePlaces());
        QCoro::waitFor(cubit.getSavePlaces());
        // The failed second read ends after its loading pair: no data state follows, neither an
        // empty list nor the earlier places again.
        const QList<ListSavePlaceState> expected = {UILoadingState{true}, UILoadingState{false},
                                                    UIDataLoadedState<QList<SavePlace>>{{SavePlace{}}},
                                                    UILoadingState{true}, UILoadingState{false}};
        QCOMPARE(*seen == expected, true);
    }
};

QTEST_MAIN(PlaceCubitsTest)
#include "test_place_cubits.moc"
