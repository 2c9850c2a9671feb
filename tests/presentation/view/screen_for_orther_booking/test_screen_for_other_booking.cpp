// Booking for another person: the contacts permission flow and its dialog, suggestions from the
// contacts, the phone field's filter and limits, the host's phone checks applied in the order they
// answer, and Confirm handing back the trimmed passenger. Then the view, tapped by its names.

#include "config/routes/route_names.h"
#include "core/platform/fixed_contacts_service.h"
#include "presentation/view/screen_for_orther_booking/screen_for_other_booking.h"
#include "presentation/widget/primary_dialog.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// Each entry is there for a case: a number with spaces, two numbers of which the first is taken,
// no name, no number, and a name in capitals. The order matters, because suggestions are expected
// in it.
const QList<DeviceContact> addressBook{
    {QStringLiteral("Tran Thi Binh"), {QStringLiteral("090 111 2233")}},
    {QStringLiteral("Le Van Cuong"), {QStringLiteral("+84 912 345 678"), QStringLiteral("028 3999 0000")}},
    {QString(), {QStringLiteral("0900 000 000")}},
    {QStringLiteral("Vo Thanh"), {}},
    {QStringLiteral("BINH an"), {QStringLiteral("0977888999")}},
};

// The phone's current permission, its answer when asked, whether an explanation is due first, and
// its contacts. With access already granted, the tests that use it get contacts without a dialog.
FixedContactsService::Phone grantedPhone()
{
    return {ContactsPermission::granted, ContactsPermission::granted, false, addressBook};
}

// Reads the names straight from the suggestion model, in the order a view would list them.
QStringList suggestionNames(ScreenForOtherBooking &screen)
{
    QStringList out;
    for (const DeviceContact &c : screen.suggestions()->records())
        out.append(c.displayName);
    return out;
}

// The host accepts numbers of 10 digits starting with 0.
void acceptTenDigits(test::FakeHost &host, int delayMs = 0)
{
    // The delay is captured by value, because the host keeps the responder after this function has
    // returned.
    host.respond(QStringLiteral("validatePhoneNumber"), [delayMs](const QVariant &phone) {
        const QString text = phone.toString();
        // "0901234567" passes; "0901" is too short and "+84912345678" has 12 characters and starts
        // with a plus, so both get false. A false is a proper answer here, not a failed call.
        return test::FakeHost::Reply{text.size() == 10 && text.startsWith(QLatin1Char('0')), delayMs};
    });
}

} // namespace

class ScreenForOtherBookingTest : public QObject
{
    Q_OBJECT

    ScreenForOtherBooking *open(test::ScreenRig &rig, std::shared_ptr<ContactsService> contacts,
                                std::optional<ForOtherBookingInfo> passenger = std::nullopt)
    {
        // The factory captures the arguments by reference, so it relies on rig.open() building the
        // screen before it returns. Without a passenger the fields start empty.
        return rig.open<ScreenForOtherBooking>(RouteNames::forOtherBooking, [&](const ScreenContext &context, Route &) {
            return std::make_unique<ScreenForOtherBooking>(context, contacts, passenger);
        });
    }

private Q_SLOTS:
    void earlierPassengerIsShownAndConfirmWaitsForTheHost()
    {
        test::ScreenRig rig;
        // Prepared before the screen opens, because an earlier passenger's number is checked at
        // once. The 50 ms leave time to see that Confirm is still off.
        acceptTenDigits(rig.host(), 50);
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()),
                            ForOtherBookingInfo(QStringLiteral("Mai"), QStringLiteral("0901234567")));
        QCOMPARE(screen->name(), QStringLiteral("Mai"));
        QCOMPARE(screen->phone(), QStringLiteral("0901234567"));
        QVERIFY(!screen->canConfirm());
        QTRY_VERIFY(screen->canConfirm());
        // Showing the passenger costs one check, not one for each field that is filled.
        QCOMPARE(rig.host().callsOf(QStringLiteral("validatePhoneNumber")).size(), 1);
    }

    // One row passes and three fail for different reasons. Only a number the host refuses brings
    // an error text; a blank name or an empty phone just keeps Confirm off.
    void confirmNeedsNameAndAcceptedPhone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("canConfirm");
        QTest::addColumn<QString>("error");
        QTest::newRow("all given") << "  Mai Anh "
                                   << "0901234567" << true << "";
        QTest::newRow("name of blanks") << "   "
                                        << "0901234567" << false << "";
        QTest::newRow("refused phone") << "Mai"
                                       << "0901" << false << "Invalid phone number";
        QTest::newRow("empty phone") << "Mai"
                                     << "" << false << "";
    }

    void confirmNeedsNameAndAcceptedPhone()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, canConfirm);
        QFETCH(QString, error);
        test::ScreenRig rig;
        acceptTenDigits(rig.host());
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        screen->editName(name);
        screen->editPhone(phone);
        // An empty field that stays empty is no change to check.
        QTRY_COMPARE(rig.host().callsOf(QStringLiteral("validatePhoneNumber")).size(), phone.isEmpty() ? 0 : 1);
        // The call reaching the host is not yet its answer reaching the screen; this gives the
        // answer time to be applied before the state is read.
        QTest::qWait(20);
        QCOMPARE(screen->canConfirm(), canConfirm);
        QCOMPARE(screen->phoneError(), error);

        // Called in each row, also where Confirm is off. The screen gives a result then too, but
        // there is no passenger in it.
        screen->confirm();
        QTRY_VERIFY(rig.result());
        const auto passenger = routeResult<ForOtherBookingInfo>(*rig.result());
        QCOMPARE(passenger.has_value(), canConfirm);
        if (passenger) {
            // Only the "all given" row gets here, and its "  Mai Anh " has lost the blanks at both
            // ends.
            QCOMPARE(passenger->name, QStringLiteral("Mai Anh"));
            QCOMPARE(passenger->phone, QStringLiteral("0901234567"));
        }
    }

    // Each row pairs what is typed with what stays: letters and spaces are dropped, a leading plus
    // is kept, and of 24 digits the first 20 remain.
    void phoneFieldKeepsDigitsAndPlusUpToItsLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters dropped") << "09ab12"
                                         << "0912";
        QTest::newRow("leading plus") << "+84 901"
                                      << "+84901";
        QTest::newRow("cut at 20") << "012345678901234567890123"
                                   << "01234567890123456789";
    }

    void phoneFieldKeepsDigitsAndPlusUpToItsLimit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        test::ScreenRig rig;
        rig.host().answer(QStringLiteral("validatePhoneNumber"), false);
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        screen->editPhone(typed);
        QCOMPARE(screen->phone(), kept);
        QTRY_COMPARE(rig.host().callsOf(QStringLiteral("validatePhoneNumber")).size(), 1);
        // The host is asked about the number as the field keeps it, not as it was typed.
        QCOMPARE(rig.host().callsOf(QStringLiteral("validatePhoneNumber")).at(0).arguments.toString(), kept);
        // A key the field rejects (a letter, a digit past the limit) leaves the number: no new check.
        screen->editPhone(kept + QStringLiteral("x"));
        // Gives an unwanted second check time to reach the host; without the wait the count below
        // could be read too early to notice it.
        QTest::qWait(20);
        QCOMPARE(screen->phone(), kept);
        QCOMPARE(rig.host().callsOf(QStringLiteral("validatePhoneNumber")).size(), 1);
    }

    // 60 letters go in and the first 50 stay.
    void nameIsCutAtItsLimit()
    {
        test::ScreenRig rig;
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        screen->editName(QString(60, QLatin1Char('a')));
        QCOMPARE(screen->name().size(), 50);
    }

    void phoneAnswersApplyInTheOrderTheyArrive()
    {
        test::ScreenRig rig;
        // The first number's check is slow and says yes; the later one's is quick and says no.
        rig.host().respond(QStringLiteral("validatePhoneNumber"), [](const QVariant &phone) {
            const bool first = phone.toString() == QLatin1String("0901234567");
            // Gives {true, 150 ms} for the first number and {false, 0 ms} for the second, so the
            // answers arrive in the opposite order to the questions.
            return test::FakeHost::Reply{first, first ? 150 : 0};
        });
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        screen->editName(QStringLiteral("Mai"));
        screen->editPhone(QStringLiteral("0901234567"));
        screen->editPhone(QStringLiteral("090123456"));
        // 60 ms lies between the two delays: the quick no has been applied and the slow yes is
        // still on its way.
        QTest::qWait(60);
        QVERIFY(!screen->phoneValid());
        // The slow yes lands last and stands, although the field now holds another number.
        QTRY_VERIFY(screen->phoneValid());
        QVERIFY(screen->canConfirm());
    }

    void suggestionsMatchNamesInContactOrder()
    {
        test::ScreenRig rig;
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        // The contacts load asynchronously; before that there would be nothing to match and the
        // lists below would be empty.
        QTRY_VERIFY(screen->contactsLoaded());
        screen->editName(QStringLiteral("bin"));
        // The match ignores case and may start anywhere in the name: "bin" is found in "Binh" and
        // in "BINH".
        QCOMPARE(suggestionNames(*screen), QStringList({"Tran Thi Binh", "BINH an"}));
        screen->editName(QStringLiteral("an"));
        // "Vo Thanh" has no number and is not among the contacts; a contact without a name never matches.
        QCOMPARE(suggestionNames(*screen), QStringList({"Tran Thi Binh", "Le Van Cuong", "BINH an"}));
        screen->editName(QString());
        // An empty name suggests nobody, although an empty text is part of every name.
        QVERIFY(suggestionNames(*screen).isEmpty());
    }

    void choosingAContactFillsThePhoneWithoutSpaces()
    {
        test::ScreenRig rig;
        acceptTenDigits(rig.host());
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        QTRY_VERIFY(screen->contactsLoaded());
        // Matches one contact, so index 0 below is "Le Van Cuong".
        screen->editName(QStringLiteral("cuong"));
        screen->chooseSuggestion(0);
        QCOMPARE(screen->name(), QStringLiteral("Le Van Cuong"));
        // The first of the contact's two numbers, "+84 912 345 678", without its spaces.
        QCOMPARE(screen->phone(), QStringLiteral("+84912345678"));
        // The name now in the field matches its own contact, yet choosing it must leave the list
        // closed.
        QVERIFY(suggestionNames(*screen).isEmpty());
        // A number filled in from a contact is checked by the host just like a typed one. The fake
        // host refuses this one for its plus, so Confirm is not expected here.
        QTRY_COMPARE(rig.host().callsOf(QStringLiteral("validatePhoneNumber")).size(), 1);

        // The done key takes the first match.
        screen->editName(QStringLiteral("binh"));
        // "binh" matches two contacts and the first in contact order is taken. Its "090 111 2233"
        // becomes 0901112233, ten digits starting with 0, so the host accepts it and Confirm comes
        // on.
        screen->submitName();
        QCOMPARE(screen->name(), QStringLiteral("Tran Thi Binh"));
        QCOMPARE(screen->phone(), QStringLiteral("0901112233"));
        QTRY_VERIFY(screen->canConfirm());
    }

    // The columns are the permission found at the start, whether an explanation is due first, what
    // the user would answer, whether the dialog appears and how often the system is asked. In the
    // last two rows the answer would be yes, but the dialog comes without the system being asked.
    void contactsPermissionFlow_data()
    {
        QTest::addColumn<ContactsPermission>("permission");
        QTest::addColumn<bool>("rationale");
        QTest::addColumn<ContactsPermission>("answer");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<int>("requests");
        QTest::newRow("granted") << ContactsPermission::granted << false << ContactsPermission::granted << false << 0;
        QTest::newRow("asked and granted")
            << ContactsPermission::denied << false << ContactsPermission::granted << false << 1;
        QTest::newRow("asked and refused")
            << ContactsPermission::denied << false << ContactsPermission::denied << true << 1;
        QTest::newRow("explanation first")
            << ContactsPermission::denied << true << ContactsPermission::granted << true << 0;
        QTest::newRow("permanently denied")
            << ContactsPermission::permanentlyDenied << false << ContactsPermission::granted << true << 0;
    }

    void contactsPermissionFlow()
    {
        QFETCH(ContactsPermission, permission);
        QFETCH(bool, rationale);
        QFETCH(ContactsPermission, answer);
        QFETCH(bool, dialog);
        QFETCH(int, requests);
        test::ScreenRig rig;
        auto contacts = std::make_shared<FixedContactsService>(
            FixedContactsService::Phone{permission, answer, rationale, addressBook});
        auto *screen = open(rig, contacts);
        const QStringList withDialog{"/", "/for-other-booking", "dialog"};
        const QStringList without{"/", "/for-other-booking"};
        QTRY_COMPARE(rig.names(), dialog ? withDialog : without);
        // Contacts load exactly in the rows without a dialog. In those rows the route names match
        // from the start, so this wait is the one that lets the flow finish.
        QTRY_COMPARE(screen->contactsLoaded(), !dialog);
        // Checked before the contact icon is tapped, so it counts only the requests made by
        // opening the screen.
        QCOMPARE(contacts->permissionRequests(), requests);
        // What follows works on the dialog, so the rows without one end here.
        if (!dialog)
            return;
        // "do_not_allow" only closes; the contact icon asks again; "allow" opens the settings page.
        auto *permissionDialog = qobject_cast<PrimaryDialog *>(rig.navigator().top()->screen());
        QCOMPARE(permissionDialog->title(), QStringLiteral("Allow access to contacts"));
        QCOMPARE(permissionDialog->headerImage(), QStringLiteral("res/image/bg_access_contact.png"));
        // Closes this dialog, so the pointer is not used again; the one opened by the icon is
        // fetched afresh from the navigator.
        permissionDialog->negativeTap();
        QCOMPARE(rig.names(), without);
        screen->tapContactIcon();
        QTRY_COMPARE(rig.names(), withDialog);
        qobject_cast<PrimaryDialog *>(rig.navigator().top()->screen())->positiveTap();
        QCOMPARE(contacts->settingsOpened(), 1);
        // Opening the settings page grants nothing by itself, so the contacts are still not
        // loaded.
        QVERIFY(!screen->contactsLoaded());
    }

    // Waits until the passenger could be confirmed, to show that back drops it even then. The
    // result is present but holds an invalid QVariant, which sets "left without a choice" apart
    // from "not closed yet".
    void backReturnsNothing()
    {
        test::ScreenRig rig;
        acceptTenDigits(rig.host());
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()),
                            ForOtherBookingInfo(QStringLiteral("Mai"), QStringLiteral("0901234567")));
        QTRY_VERIFY(screen->canConfirm());
        screen->back();
        QTRY_VERIFY(rig.result());
        QVERIFY(!rig.result()->isValid());
    }

    // The Confirm button is found by its label, so each language brings its own.
    void viewSuggestsAndConfirms_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("en") << Language::en << QStringLiteral("Confirm");
        QTest::newRow("vi") << Language::vi << QStringLiteral("Xác nhận");
    }

    void viewSuggestsAndConfirms()
    {
        QFETCH(Language, language);
        QFETCH(QString, confirm);
        test::ScreenRig rig(language);
        acceptTenDigits(rig.host());
        test::ViewRig views(rig.shell());
        auto *screen = open(rig, std::make_shared<FixedContactsService>(grantedPhone()));
        QVERIFY(views.load(rig.navigator().top()));
        QTRY_VERIFY(screen->contactsLoaded());
        // The name is set on the controller and not typed into the field; the taps further down do
        // go through the view.
        screen->editName(QStringLiteral("bin"));
        views.settle();
        QVERIFY(
            views.saveIfAsked(QStringLiteral("for_other_suggestions_") + QString::fromLatin1(QTest::currentDataTag())));
        // Taps the second of the two suggestions, so a view that always chose the first row would
        // fail the checks below.
        QVERIFY(views.tap(views.find(QStringLiteral("BINH an"))));
        views.settle();
        // The suggestion list has gone; the fields hold the contact.
        QVERIFY(!views.find(QStringLiteral("BINH an")));
        QCOMPARE(screen->name(), QStringLiteral("BINH an"));
        QCOMPARE(screen->phone(), QStringLiteral("0977888999"));
        QTRY_VERIFY(screen->canConfirm());
        // Confirm has just come on; the view settles again so that the picture and the tap find
        // the button in its new state.
        views.settle();
        QVERIFY(views.saveIfAsked(QStringLiteral("for_other_filled_") + QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(views.tap(views.find(confirm)));
        QTRY_VERIFY(rig.result());
        // The passenger handed back comes only from the tapped contact, with the number already in
        // the form the phone field keeps.
        QCOMPARE(routeResult<ForOtherBookingInfo>(*rig.result()),
                 std::optional(ForOtherBookingInfo(QStringLiteral("BINH an"), QStringLiteral("0977888999"))));
    }
};

QTEST_MAIN(ScreenForOtherBookingTest)
#include "test_screen_for_other_booking.moc"
