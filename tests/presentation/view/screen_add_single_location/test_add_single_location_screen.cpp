// The single address screen's controller: search from five characters, a suggestion with a
// position handed back at once and recorded, one without waiting for its detail, a recent place
// handed back unchanged, the Google source, and the map picker.

#include "config/routes/pick_address_arguments.h"
#include "config/routes/route_names.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "domain/usecases/save_route_stop_use_case.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_add_single_location/add_single_location_screen.h"
#include "support/screen_rig.h"

#include <QTest>

using namespace corvela;

namespace {

using FakeAutoComplete = test::FakeUseCase<QueryAutoCompleteUsecase, AutoComplete, QueryAutoCompleteParam>;
using FakeSaveStop = test::FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

// Without `at` the feature has no geometry, and choosing it then goes through the place detail.
// The coordinates are stored longitude first: LatLng{10.77, 106.69} becomes {106.69, 10.77}.
Feature suggestion(const QString &name, std::optional<LatLng> at)
{
    Feature f;
    if (at)
        f.geometry = Geometry{QStringLiteral("Point"), {at->longitude, at->latitude}};
    f.properties.name = name;
    return f;
}

// An opened single address screen with the fakes behind it. The constructor hands these same fake
// objects to the state holder, so a test can queue an answer or read the recorded asks while the
// screen is open. Queue the answers before the step that asks for them.
struct Opened
{
    test::ScreenRig rig;
    std::shared_ptr<FakeAutoComplete> search = std::make_shared<FakeAutoComplete>();
    std::shared_ptr<test::FakePlaceDetail> detail = std::make_shared<test::FakePlaceDetail>();
    std::shared_ptr<FakeSaveStop> saveStop = std::make_shared<FakeSaveStop>();
    std::shared_ptr<test::FakeLocalStops> localStops = std::make_shared<test::FakeLocalStops>();
    AddSingleLocationScreen *screen = nullptr;

    explicit Opened(const QList<RouteStop> &recent = {})
    {
        // Queued before the screen opens, so the answer is there however early the recent places
        // are asked for. By default it is an empty list.
        localStops->succeed(recent);
        // The rig gets the screen as a unique_ptr from the builder, so `screen` is a borrowed
        // pointer that must not be deleted here.
        screen = rig.open<AddSingleLocationScreen>(
            RouteNames::addSingleLocation, [this](const ScreenContext &context, Route &route) {
                // The holder is added to the route first and the same object is then given to the
                // screen. The null arguments are dependencies these tests do without; a test that
                // reaches one of them must put a fake there.
                return std::make_unique<AddSingleLocationScreen>(
                    context, route.addStateHolder(std::make_shared<AddLocationCubit>(search, nullptr, detail, saveStop,
                                                                                     localStops, nullptr, nullptr)));
            });
    }

    // Empty as long as the route has no result, so a test can poll it with QTRY_VERIFY while the
    // screen is still open.
    std::optional<RouteStop> returned() const
    {
        return rig.result() ? routeResult<RouteStop>(*rig.result()) : std::nullopt;
    }
};

} // namespace

class AddSingleLocationScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchesFromFiveCharacters()
    {
        Opened o;
        // Four characters with the space counted, one short of the limit, so nothing is asked and
        // search mode stays off.
        o.screen->textEdited(QStringLiteral("Le L"));
        QCOMPARE(o.search->asks.size(), 0);
        QVERIFY(!o.screen->isSearching());
        // Five characters, then six. Both edits ask at once, with no pause for typing, so the
        // count is already 2 without running the event loop.
        o.screen->textEdited(QStringLiteral("Le Lo"));
        o.screen->textEdited(QStringLiteral("Le Loi"));
        QCOMPARE(o.search->asks.size(), 2);
        QVERIFY(o.screen->isSearching());
        const RouteStop reference = AddSingleLocationScreen::defaultReferenceLocation();
        QCOMPARE(o.search->asks.last().lat, reference.lat);
        QCOMPARE(o.search->asks.last().lng, reference.lng);
        // A plain search names no source; asking Google is the same request with the source filled
        // in.
        QCOMPARE(o.search->asks.last().source, std::nullopt);

        // Repeats the search with the text already in the field. The Google row disappears once
        // its search is under way, so the rider isn't offered it again.
        o.screen->searchOnGoogle();
        QCOMPARE(o.search->asks.last().source, std::optional<QString>(QStringLiteral("google")));
        QCOMPARE(o.search->asks.last().text, QStringLiteral("Le Loi"));
        QVERIFY(o.screen->isSearching());
        QVERIFY(!o.screen->search()->showsGoogleRow());
    }

    // The clear button empties the field only: the results stay, and the Google row offers what
    // the field now holds.
    void clearButtonEmptiesTheFieldAndTheGoogleRowText()
    {
        Opened o;
        o.search->succeed(AutoComplete{{}, {suggestion(QStringLiteral("Le Loi, Hue"), std::nullopt)}});
        o.screen->textEdited(QStringLiteral("Le Loi"));
        QTRY_COMPARE(o.screen->search()->suggestions()->count(), 1);
        QVERIFY(o.screen->clearable());
        o.screen->clearText();
        QCOMPARE(o.screen->fieldText(), QString());
        QCOMPARE(o.screen->search()->searchText(), QString());
        QVERIFY(o.screen->isSearching());
        QCOMPARE(o.screen->search()->suggestions()->count(), 1);
        QVERIFY(!o.screen->clearable());
        // Still the one search from typing "Le Loi". Clearing must not go through the path of an
        // edit, which would judge the empty text against the five-character limit and could end
        // search mode.
        QCOMPARE(o.search->asks.size(), 1);
    }

    // The field holds the keyboard at start; a tap outside, a choice or a screen on top closes it.
    void keyboardIsTheControllersToGive()
    {
        Opened o;
        QVERIFY(o.screen->fieldFocused());
        o.screen->dismissKeyboard();
        QVERIFY(!o.screen->fieldFocused());
        // Focus has to be given back first, otherwise the check after chooseFromMap() would pass
        // on the closed keyboard left by dismissKeyboard().
        o.screen->fieldFocusChanged(true); // the rider taps the field
        QVERIFY(o.screen->fieldFocused());
        o.screen->chooseFromMap();
        QVERIFY(!o.screen->fieldFocused());
    }

    void plainAnswerArrivingAfterTheGoogleOneIsDropped()
    {
        Opened o;
        using namespace std::chrono_literals;
        // Answers are handed out in the order they are queued: the plain search, asked first, gets
        // the one delayed by 150 ms, and the Google search gets the immediate one. The replies
        // therefore arrive in reverse order of the asks.
        o.search->succeed(AutoComplete{{}, {suggestion(QStringLiteral("Le Loi, Hue"), std::nullopt)}}, 150ms);
        o.search->succeed(
            AutoComplete{{QStringLiteral("google")}, {suggestion(QStringLiteral("Le Loi, District 1"), std::nullopt)}});
        o.screen->textEdited(QStringLiteral("Le Loi"));
        o.screen->searchOnGoogle();
        QTRY_COMPARE(o.screen->search()->suggestions()->count(), 1);
        // Twice the 150 ms delay. Reading the list any sooner would prove nothing, since the late
        // answer would not have had its chance to replace the Google one.
        QTest::qWait(300); // the plain search's answer has come and gone
        QCOMPARE(o.screen->search()->suggestions()->at(0).properties.name, QStringLiteral("Le Loi, District 1"));
    }

    void suggestionWithAPositionIsReturnedAtOnceAndRecorded()
    {
        Opened o;
        o.search->succeed(
            AutoComplete{{}, {suggestion(QStringLiteral("Ben Thanh, District 1"), LatLng{10.77, 106.69})}});
        o.screen->textEdited(QStringLiteral("Ben Thanh"));
        QTRY_COMPARE(o.screen->search()->suggestions()->count(), 1);
        o.screen->selectSuggestion(0);
        QTRY_VERIFY(o.returned());
        // The short address is the part of the name before the comma: "Ben Thanh, District 1"
        // gives "Ben Thanh".
        QCOMPARE(o.returned()->shortAddress, QStringLiteral("Ben Thanh"));
        // Polled apart from the result, because the screen doesn't hold back its result until the
        // place is recorded.
        QTRY_COMPARE(o.saveStop->asks.size(), 1);
        QCOMPARE(o.detail->asks.size(), 0);
    }

    void suggestionWithoutAPositionWaitsForItsDetail()
    {
        Opened o;
        o.search->succeed(AutoComplete{{}, {suggestion(QStringLiteral("Opera House, Lam Son"), std::nullopt)}});
        o.detail->fail(test::someError());
        // "Opera" is exactly five characters, just enough to search.
        o.screen->textEdited(QStringLiteral("Opera"));
        QTRY_COMPARE(o.screen->search()->suggestions()->count(), 1);
        o.screen->selectSuggestion(0);
        QTRY_COMPARE(o.detail->asks.size(), 1);
        // A failed detail leaves the screen open, out of search mode; the next tap asks again.
        QTest::qWait(20);
        QVERIFY(!o.rig.result());
        QVERIFY(!o.screen->isSearching());

        // Drops the queued failure, so that the second tap is answered with the detail.
        o.detail->clearAnswers();
        o.detail->succeed(PlaceDetail{QStringLiteral("7 Lam Son"), 10.776, 106.703});
        // Leaving search mode kept the suggestions, so row 0 can be chosen again without typing.
        o.screen->selectSuggestion(0);
        QTRY_VERIFY(o.returned());
        // The address stays the suggestion's own name, not the detail's "7 Lam Son"; the position
        // is what the detail supplies.
        QCOMPARE(o.returned()->address, QStringLiteral("Opera House, Lam Son"));
        QCOMPARE(o.returned()->lat, 10.776);
        // One record for two taps: the choice whose detail failed was not recorded.
        QCOMPARE(o.saveStop->asks.size(), 1);
    }

    void recentPlaceIsReturnedUnchanged()
    {
        const RouteStop recent(QStringLiteral("1 Pasteur, District 1"), 10.78, 106.70, QStringLiteral("1 Pasteur"),
                               {.remarks = QStringLiteral("gate 2")});
        Opened o({recent});
        QTRY_COMPARE(o.screen->search()->frequentPlaces()->count(), 1);
        o.screen->selectFrequentPlace(0);
        QTRY_COMPARE(o.returned(), std::optional(recent));
        // Choosing a recent place records it again, as the very stop that is handed back.
        QTRY_COMPARE(o.saveStop->asks, QList<RouteStop>{recent});
    }

    void mapPickerResultIsReturned()
    {
        Opened o;
        o.screen->chooseFromMap();
        // The names run from the bottom of the stack to the top, so the picker lies over this
        // screen and not in its place.
        QCOMPARE(o.rig.names(), QStringList({"/", "/add-single-location", "/pick-address"}));
        const auto arguments = routeResult<PickAddressArguments>(o.rig.navigator().top()->argument());
        QVERIFY(arguments);
        QVERIFY(!arguments->isPickup);
        // This screen was opened without a place, yet the picker still gets a position to start
        // from.
        QCOMPARE(arguments->latLng, std::optional(LatLng{10.76947, 106.66332}));
        const RouteStop pinned(QStringLiteral("Pinned, District 3"), 10.78, 106.68, QStringLiteral("Pinned"));
        // Closes the picker with a stop. This screen must then close itself with that same stop,
        // with no further tap by the rider.
        o.rig.finishTop(QVariant::fromValue(pinned));
        QTRY_COMPARE(o.returned(), std::optional(pinned));
        // Unlike a suggestion or a recent place, a stop from the picker is not recorded by this
        // screen.
        QCOMPARE(o.saveStop->asks.size(), 0);
    }
};

// Runs the private slots as tests. The class is declared in a .cpp file, so the moc output has to
// be included after it or its meta-object code would be undefined at link time.
QTEST_MAIN(AddSingleLocationScreenTest)
#include "test_add_single_location_screen.moc"
