// The add-saved-place controller: the proposed name, validation by name, address and
// coordinates, the address taken from the single-address search, and saving (the event with the
// place's values, the stored place handed back, a failed save that can be retried).

#include "config/routes/route_names.h"
#include "core/json/json_reader.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_add_save_place/add_save_place_screen.h"
#include "support/screen_rig.h"

#include <QTest>

using namespace corvela;
using namespace std::chrono_literals;

namespace {

using FakeAddSavePlace = test::FakeUseCase<AddSavePlaceUseCase, SavePlace, AddSavePlaceParams>;

// RouteStop takes latitude before longitude. The expected bodies below have the two the other way
// round.
const RouteStop benThanh(QStringLiteral("Ben Thanh Market, Le Loi, District 1"), 10.7725, 106.6980,
                         QStringLiteral("Ben Thanh Market"));

// Opens the form on a route of the rig over a fake save. Answers for the fake can be set after
// construction, because it is asked only when the form is saved.
struct Opened
{
    test::ScreenRig rig;
    std::shared_ptr<FakeAddSavePlace> addPlace = std::make_shared<FakeAddSavePlace>();
    // Not owned: the unique_ptr made in the constructor goes to the rig, so this pointer is good
    // only while the route keeps the screen.
    AddSavePlaceScreen *screen = nullptr;

    explicit Opened(std::optional<QString> proposedName = std::nullopt)
    {
        screen =
            rig.open<AddSavePlaceScreen>(RouteNames::addSavePlace, [&](const ScreenContext &context, Route &route) {
                // The cubit is registered with the route as a state holder and the screen works
                // with what that call returns, so both belong to the same route.
                return std::make_unique<AddSavePlaceScreen>(
                    context, route.addStateHolder(std::make_shared<AddSavePlaceCubit>(addPlace)), proposedName);
            });
    }

    // The address row, answered by the single-address screen with `stop` (nothing: closed).
    void chooseAddress(const QVariant &stop)
    {
        // Opens the search on top of the form, then ends that top route with the given value. The
        // name check makes sure it is the search that is finished and not the form itself.
        screen->chooseAddress();
        QCOMPARE(rig.names().last(), QStringLiteral("/add-single-location"));
        rig.finishTop(stop);
    }

    // The arguments of the last tracking call are JSON text, of which only the "data" part is
    // returned. Without a call, or without that part, the result is a default Json, so the
    // comparison in the test fails instead of crashing.
    Json lastEventData()
    {
        const auto calls = rig.host().callsOf(QStringLiteral("trackEvent"));
        return calls.isEmpty() ? Json() : parseJson(calls.last().arguments.toString().toUtf8()).value("data", Json());
    }
};

} // namespace

class AddSavePlaceScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void proposedNameFillsTheFieldButDoesNotValidate()
    {
        Opened s(QStringLiteral("Home"));
        QCOMPARE(s.screen->initialName(), QStringLiteral("Home"));
        QCOMPARE(s.screen->body().name, QStringLiteral("Home"));
        // The name is there but no address has been chosen yet, so the form stays invalid until
        // the search hands back a stop.
        QVERIFY(!s.screen->isValid());
        // The default point is never part of the body.
        QVERIFY(s.screen->body().location.isEmpty());
        QCOMPARE(s.screen->body().type, QStringLiteral("favorite_location"));

        s.chooseAddress(QVariant::fromValue(benThanh));
        QVERIFY(s.screen->isValid());
    }

    void validityFollowsNameAndAddress_data()
    {
        // The name column is the name at the end. Each row first types "Gym" and chooses an
        // address, so an empty name here tests clearing a field that was filled.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<bool>("valid");
        const QVariant stop = QVariant::fromValue(benThanh);
        // Only the address text is removed and the coordinates stay, so this row shows that
        // coordinates alone are not enough.
        RouteStop noAddress = benThanh;
        noAddress.address.clear();
        QTest::newRow("name and address") << "Gym" << stop << true;
        QTest::newRow("name cleared after the address") << "" << stop << false;
        QTest::newRow("name, search closed without a stop") << "Gym" << QVariant() << false;
        QTest::newRow("name, another type handed back") << "Gym" << QVariant(QStringLiteral("x")) << false;
        QTest::newRow("name, a stop without address") << "Gym" << QVariant::fromValue(noAddress) << false;
    }

    void validityFollowsNameAndAddress()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, chosen);
        QFETCH(bool, valid);
        Opened s;
        s.screen->setName(QStringLiteral("Gym"));
        s.chooseAddress(chosen);
        // Set again after the address, so validity has to be worked out anew from both fields,
        // whichever of them changed last.
        s.screen->setName(name);
        QCOMPARE(s.screen->isValid(), valid);
        // Optional fields never make a form valid or invalid.
        s.screen->setContactName(QString());
        s.screen->setAddressDetail(QStringLiteral("Floor 2"));
        QCOMPARE(s.screen->isValid(), valid);
    }

    void chosenStopFillsTheBodyAsLongitudeLatitude()
    {
        Opened s;
        s.chooseAddress(QVariant::fromValue(benThanh));
        QCOMPARE(s.screen->address(), benThanh.address);
        QCOMPARE(s.screen->body().address, benThanh.address);
        // The stop was made with 10.7725, 106.6980; the body holds longitude first, as the stored
        // Geometry does.
        QCOMPARE(s.screen->body().location, QList<double>({106.6980, 10.7725}));
    }

    void saveSendsTheBodyReportsItAndHandsThePlaceBack()
    {
        Opened s;
        const SavePlace stored{benThanh.address, Geometry{QStringLiteral("Point"), {106.6980, 10.7725}},
                               QStringLiteral("Gym")};
        // The delay leaves time to check the request and the event before the answer arrives and
        // closes the form.
        s.addPlace->succeed(stored, 20ms);
        s.screen->setName(QStringLiteral("Gym"));
        s.chooseAddress(QVariant::fromValue(benThanh));
        s.screen->setAddressDetail(QStringLiteral("Floor 2"));
        s.screen->setContactNumber(QStringLiteral("0909123456"));
        s.screen->save();

        QCOMPARE(s.addPlace->asks.size(), 1);
        const Json sent = s.addPlace->asks.first().toJson();
        // Comparing the dumped text also fixes the order of the keys and the null for a field that
        // was never set. The longitude 106.6980 is written as 106.698, without its trailing zero.
        QCOMPARE(
            sent.dump(),
            std::string(R"({"name":"Gym","address":"Ben Thanh Market, Le Loi, District 1","type":"favorite_location",)"
                        R"("location":[106.698,10.7725],"address_detail":"Floor 2","contact_name":null,)"
                        R"("contact_number":"0909123456"})"));
        QCOMPARE(s.rig.trackedActions(), QStringList({"Tindro_Home_new_saved_places"}));
        // The event differs from the request: the number is called "phone_number" here and
        // "contact_number" there, and type and location are left out.
        QCOMPARE(s.lastEventData().dump(),
                 std::string(R"({"name":"Gym","address":"Ben Thanh Market, Le Loi, District 1",)"
                             R"("address_detail":"Floor 2","contact_name":null,"phone_number":"0909123456"})"));

        // The form closes only once the delayed answer is in, so the result is awaited. It must be
        // the place handed back by the use case, not one built from the fields.
        QTRY_VERIFY(s.rig.result());
        QCOMPARE(routeResult<SavePlace>(*s.rig.result()), std::optional<SavePlace>(stored));
    }

    void failedSaveKeepsTheFormForAnotherTry()
    {
        Opened s;
        s.addPlace->fail(test::someError());
        s.screen->setName(QStringLiteral("Gym"));
        s.chooseAddress(QVariant::fromValue(benThanh));
        s.screen->save();
        // Gives the failure time to arrive. The checks below are about things that must not
        // happen, so they would pass too early without the wait.
        QTest::qWait(20);

        QCOMPARE(s.rig.names(), QStringList({"/", "/add-save-place"}));
        QVERIFY(s.screen->isValid());
        QVERIFY(!s.rig.toasts().current()); // no message of its own either
        // Nothing is filled in again. A second request shows that the failure neither cleared the
        // form nor left saving blocked.
        s.screen->save();
        QCOMPARE(s.addPlace->asks.size(), 2);
    }

    void backClosesWithoutAPlace()
    {
        Opened s;
        s.screen->setName(QStringLiteral("Gym"));
        s.screen->back();
        // Two levels are checked: first that the route has ended with a result at all, then that
        // the value in it is null, which tells the opener that no place was saved.
        QTRY_VERIFY(s.rig.result());
        QVERIFY(s.rig.result()->isNull());
        QVERIFY(s.addPlace->asks.isEmpty());
    }
};

QTEST_MAIN(AddSavePlaceScreenTest)
#include "test_add_save_place_screen.moc"
