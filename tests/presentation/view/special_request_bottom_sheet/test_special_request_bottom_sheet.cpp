// The special-requests sheet: the selection kept in order, toggled only by the card's icon,
// handed over only by "apply" after the sheet has closed; titles with prices; "learn more"
// through the host. Then the sheet in a real window, tapped by accessible names.

#include "presentation/view/special_request_bottom_sheet/special_request_bottom_sheet.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Checks the sheet twice over: through calls on its widget, and through taps on the rendered view.
// show() opens it with the three offered requests and a starting selection, and its callback
// writes the ids handed over and the route stack of that moment into an Applied. Toggling changes
// the sheet's own selection and the row flags; the callback hears of it when apply() is called.
// Two orders are in play: rows follow offered, while the applied list follows the order of
// selection. The import below links in the QML module that the view test loads.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// The description is built from the name, so a test can find a card's text, such as "Pet on board
// for your ride", apart from its title.
SpecialRequest request(const QString &id, const QString &name, std::optional<double> price = std::nullopt,
                       std::optional<QString> url = std::nullopt)
{
    SpecialRequest r;
    r.id = id;
    r.name = name;
    r.type = QStringLiteral("BOOLEAN");
    r.description = name + QStringLiteral(" for your ride");
    r.price = price;
    r.descriptionUrl = url;
    return r;
}

const SpecialRequest childSeat = request("child", "Child seat", 10000, QStringLiteral("https://example.test/child"));
// A price of 0 is a price and is shown as ₫0, unlike the missing one of the luggage.
const SpecialRequest pet = request("pet", "Pet on board", 0);
const SpecialRequest luggage = request("bags", "Large luggage");
// Gives the row numbers used by toggle(): 0 child, 1 pet, 2 bags. It copies the constants above,
// so it has to be defined after them.
const QList<SpecialRequest> offered{childSeat, pet, luggage};

QStringList ids(const QList<SpecialRequest> &requests)
{
    QStringList out;
    for (const SpecialRequest &r : requests)
        out.append(r.id);
    return out;
}

// What the sheet handed over (nothing: never applied), and the stack when it was handed over.
struct Applied
{
    // Unset means that apply never ran; an empty list means that it ran with nothing selected.
    std::optional<QStringList> ids;
    QStringList stackThen;
};

} // namespace

class SpecialRequestSheetTest : public QObject
{
    Q_OBJECT

    SpecialRequestsWidget *show(test::ScreenRig &rig, Applied &applied, const QList<SpecialRequest> &selected)
    {
        return SpecialRequestBottomSheet::show(
            rig.navigator(), QStringLiteral("VND"),
            [&](const QList<SpecialRequest> &chosen) {
                // Keeps ids alone, in the order received, because that order is what the tests
                // compare.
                applied.ids = ids(chosen);
                applied.stackThen = rig.names();
            },
            offered, selected);
    }

    // One flag per row in offered order, so it tells what is selected but not in which order it
    // was picked.
    static QList<bool> selectedFlags(SpecialRequestsWidget &sheet)
    {
        QList<bool> out;
        for (const SpecialRequestRow &row : sheet.requests()->records())
            out.append(row.selected);
        return out;
    }

private Q_SLOTS:
    void applyHandsOverTheSelectionInOrderAfterClosing_data()
    {
        QTest::addColumn<QList<SpecialRequest>>("start");
        QTest::addColumn<QList<int>>("toggles");
        QTest::addColumn<QStringList>("expected");
        // The starting order is kept even when it differs from the offered order.
        QTest::newRow("applied at once") << QList{luggage, childSeat} << QList<int>{} << QStringList{"bags", "child"};
        // Starting from bags, toggling row 1 appends pet and row 0 appends child, although child
        // is offered first.
        QTest::newRow("added ones go last")
            << QList{luggage} << QList<int>{1, 0} << QStringList{"bags", "pet", "child"};
        // The first toggle of row 0 leaves pet alone and the second appends child again, so its
        // former first place is lost.
        QTest::newRow("removed and added again")
            << QList{childSeat, pet} << QList<int>{0, 0} << QStringList{"pet", "child"};
        // An empty selection is a valid answer and still reaches the callback.
        QTest::newRow("everything removed") << QList{childSeat, pet} << QList<int>{0, 1} << QStringList{};
    }

    void applyHandsOverTheSelectionInOrderAfterClosing()
    {
        QFETCH(QList<SpecialRequest>, start);
        QFETCH(QList<int>, toggles);
        QFETCH(QStringList, expected);
        test::ScreenRig rig;
        Applied applied;
        SpecialRequestsWidget *sheet = show(rig, applied, start);
        QCOMPARE(rig.names(), QStringList({"/", "sheet/special-requests"}));
        for (const int row : toggles)
            sheet->toggle(row);
        sheet->apply();
        // Read right after apply(), so closing and handing over both happen within that call.
        QCOMPARE(applied.ids, std::optional(expected));
        QCOMPARE(applied.stackThen, QStringList({"/"}));
    }

    void cardsShowTheSelection()
    {
        test::ScreenRig rig;
        Applied applied;
        SpecialRequestsWidget *sheet = show(rig, applied, {luggage, childSeat});
        // Selected as bags, then child, but the flags come out in row order: child, pet, bags.
        QCOMPARE(selectedFlags(*sheet), QList<bool>({true, false, true}));
        sheet->toggle(2);
        sheet->toggle(1);
        // Row 2 was switched off and row 1 on, while the child seat in row 0 is untouched.
        QCOMPARE(selectedFlags(*sheet), QList<bool>({true, true, false}));
    }

    void closingAnyOtherWayAppliesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("tap outside") << 0;
        QTest::newRow("back action") << 1;
        QTest::newRow("dragged down") << 2;
    }

    void closingAnyOtherWayAppliesNothing()
    {
        QFETCH(int, how);
        test::ScreenRig rig;
        Applied applied;
        SpecialRequestsWidget *sheet = show(rig, applied, {childSeat});
        // Makes a change that is not applied yet, so that closing has something to drop.
        sheet->toggle(1);
        if (how == 0)
            rig.navigator().top()->tapOutside();
        else if (how == 1)
            QVERIFY(rig.navigator().handleBack());
        else
            sheet->dismiss();
        QCOMPARE(rig.names(), QStringList({"/"}));
        // Gives queued work a chance to run, so that a late call of the callback would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!applied.ids);
    }

    // Covers the three cases of no price, a zero price and a price with a thousands separator.
    void titlesCarryThePriceWhenThereIsOne()
    {
        QCOMPARE(SpecialRequestsWidget::titleOf(luggage, "VND"), QStringLiteral("Large luggage"));
        QCOMPARE(SpecialRequestsWidget::titleOf(pet, "VND"), QStringLiteral("Pet on board - ₫0"));
        QCOMPARE(SpecialRequestsWidget::titleOf(childSeat, "VND"), QStringLiteral("Child seat - ₫10,000"));
    }

    void learnMoreOpensThePageOnlyWithAnAddress()
    {
        test::ScreenRig rig;
        // The host's answer is set up before learnMore() can call it.
        rig.host().answer(QStringLiteral("openWebPage"), QVariant());
        Applied applied;
        // No callback is given, as this test does not apply anything. The second request has an
        // address that is present but empty, which must count like none.
        SpecialRequestsWidget *sheet = SpecialRequestBottomSheet::show(
            rig.navigator(), "VND", {}, {childSeat, request("x", "X", 1, QString())}, {});
        // The row without an address goes first: a call made for it would make the count wrong or
        // take place 0, where the child seat is expected.
        sheet->learnMore(1);
        sheet->learnMore(0);
        QTRY_COMPARE(rig.host().callsOf(QStringLiteral("openWebPage")).size(), 1);
        // The arguments reach the host as JSON text, so they are parsed before single values are
        // read.
        const QVariantMap args =
            QJsonDocument::fromJson(
                rig.host().callsOf(QStringLiteral("openWebPage")).at(0).arguments.toString().toUtf8())
                .toVariant()
                .toMap();
        QCOMPARE(args.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.test/child"));
        QCOMPARE(args.value(QStringLiteral("title")).toString(), QStringLiteral("Child seat"));
    }

    void viewTogglesByTheIconAndApplies_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("apply");
        QTest::newRow("en") << Language::en << QStringLiteral("Apply");
        // Only the sheet's own label is translated; the request names come from the data and stay
        // the same.
        QTest::newRow("vi") << Language::vi << QStringLiteral("Áp dụng");
    }

    void viewTogglesByTheIconAndApplies()
    {
        QFETCH(Language, language);
        QFETCH(QString, apply);
        test::ScreenRig rig(language);
        test::ViewRig views(rig.shell());
        Applied applied;
        show(rig, applied, {childSeat});
        // The sheet is the topmost route, opened just above.
        QVERIFY(views.load(rig.navigator().top()));
        views.settle(100);
        // The price is written the same way in both languages, with a comma between the thousands.
        QVERIFY(views.texts().contains(QStringLiteral("Child seat - ₫10,000")));
        QVERIFY(views.texts().contains(QStringLiteral("Large luggage")));

        // A tap on the card's text changes nothing; its icon adds the request.
        QVERIFY(views.tap(views.find(QStringLiteral("Pet on board for your ride"))));
        QVERIFY(views.tap(views.find(QStringLiteral("Large luggage"))));
        views.settle();
        // The row name becomes part of the file name, so the two languages do not overwrite each
        // other's picture.
        QVERIFY(views.saveIfAsked(QStringLiteral("special_requests_") + QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(views.tap(views.find(apply)));
        // The child seat was selected from the start and the luggage was added after it; pet is
        // missing because its text was tapped, not its icon.
        QCOMPARE(applied.ids, std::optional(QStringList({"child", "bags"})));
    }
};

QTEST_MAIN(SpecialRequestSheetTest)
#include "test_special_request_bottom_sheet.moc"
