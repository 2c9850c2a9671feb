// The interface kit in a real Qt Quick window: buttons, text fields, the upper-case filter, the
// HTML view, and the root view mirroring the navigator with dialogs and toasts on top.
// CORVELA_GALLERY_PNG=<file> also saves a picture of the kit gallery.

#include "config/routes/app_routes.h"
#include "domain/entities/route_stop.h"
#include "injector/injector.h"
#include "presentation/app_shell.h"
#include "presentation/blocs/pick_address/pick_address_cubit.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/utils/dialog_utils.h"
#include "presentation/widget/loading_dialog.h"
#include "presentation/widget/primary_dialog.h"
#include "support/source_path.h"
#include "support/view_rig.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be named in the program, or the linker may drop it and the
// module's types would not be found.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// Sends one press and release per character, so a field sees the text grow letter by letter.
// toLatin1() turns characters outside Latin-1 into 0, so callers must keep to plain letters.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QString galleryPath()
{
    return test::sourcePath(QStringLiteral("tests/presentation/KitGallery.qml"));
}

} // namespace

// All tests share one shell and one view rig, built once; what differs is the component each test
// places.
class WidgetKitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppShell> shell;
    // The rig is built on *shell and so must go before it. Declaring it after the shell gives that
    // order even without cleanupTestCase().
    std::unique_ptr<test::ViewRig> views;

    // Puts one component into a fresh window and shows it.
    QQuickItem *place(const QByteArray &qml) { return views->place(qml); }
    // Since place() brings a fresh window, ask for the window again after each call instead of
    // keeping the pointer.
    QQuickWindow *window() const { return views->window(); }

    // QTest::mouseClick() takes window coordinates, so the item's own middle is mapped to the
    // scene. For a button 300 wide that is the point 150 from its left edge, wherever the button
    // lies.
    static QPoint centerOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private Q_SLOTS:
    // The factories are registered before the shell and the rig exist, so they are in place
    // whenever a screen asks for its cubit.
    void initTestCase()
    {
        // The root view opens the home screen.
        injector().registerFactory<HomeCubit>(&test::quietHomeCubit);
        // Destination confirmation starting from a stop looks nothing up.
        injector().registerFactory<PickAddressCubit>(
            [] { return std::make_shared<PickAddressCubit>(nullptr, nullptr); });
        shell = std::make_unique<AppShell>(Language::en);
        views = std::make_unique<test::ViewRig>(*shell, QSize(390, 500));
    }

    // Tears down in reverse: the rig uses the shell, and the injector is emptied last so its
    // factories outlast both.
    void cleanupTestCase()
    {
        views.reset();
        shell.reset();
        injector().reset();
    }

    void disabledButtonIsGreyAndIgnoresTaps_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }

    void disabledButtonIsGreyAndIgnoresTaps()
    {
        QFETCH(bool, enabled);
        QQuickItem *button = place("PrimaryButton { width: 300; title: 'Book'; buttonColor: '#123456'; enabled: " +
                                   QByteArray(enabled ? "true" : "false") + " }");
        QVERIFY(button);
        // The signal is declared in QML and has no C++ member to point to, hence the string form
        // of SIGNAL(); the same goes for the other spies here.
        QSignalSpy taps(button, SIGNAL(tapped()));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centerOf(button));
        QCOMPARE(taps.size(), enabled ? 1 : 0);
        // QColor built from an RGB number ignores the alpha byte and is opaque, so 0x123456 equals
        // '#123456' in the QML. When disabled, the button must drop that colour for the grey.
        QCOMPARE(button->property("color").value<QColor>(), enabled ? QColor(0x123456) : QColor(0xC1C7CD));
    }

    void clearButtonShowsWhileFocusedAndNotEmpty()
    {
        QQuickItem *field = place("PrimaryTextField { labelText: 'Name'; maxLength: 10 }");
        QVERIFY(field);
        QSignalSpy changes(field, SIGNAL(changed(QString)));
        QTest::mouseClick(window(), Qt::LeftButton, {}, field->mapToScene(QPointF(40, 40)).toPoint());
        QVERIFY(field->property("focused").toBool());
        // Focus alone is not enough: the clear button waits for the first letter.
        QVERIFY(!field->property("showsClear").toBool());
        typeText(window(), QStringLiteral("Minh"));
        // One change is reported per letter, so "Minh" gives four.
        QCOMPARE(changes.size(), 4);
        QVERIFY(field->property("showsClear").toBool());

        auto *clear = field->findChild<QQuickItem *>(QStringLiteral("clearButton"));
        QVERIFY(clear && clear->isVisible());
        QTest::mouseClick(window(), Qt::LeftButton, {}, centerOf(clear));
        QCOMPARE(field->property("text").toString(), QString());
        // Clearing by the button must be reported like typing, or a listener would go on holding
        // "Minh".
        QCOMPARE(changes.last().at(0).toString(), QString());
        QVERIFY(!field->property("showsClear").toBool());
    }

    void suffixIconReplacesTheClearButton()
    {
        QQuickItem *field =
            place("PrimaryTextField { labelText: 'Code'; maxLength: 4; suffixIcon: 'res/image/ic_search.png' }");
        QVERIFY(field);
        QTest::mouseClick(window(), Qt::LeftButton, {}, field->mapToScene(QPointF(40, 40)).toPoint());
        typeText(window(), QStringLiteral("abcdef"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("abcd")); // at most maxLength
        QVERIFY(!field->property("showsClear").toBool());
        // The clear button still exists as an item when a suffix icon is set, so the check is on
        // its visibility and not on its absence.
        QVERIFY(!field->findChild<QQuickItem *>(QStringLiteral("clearButton"))->isVisible());
    }

    void upperCaseFilterKeepsTheCursorAfterTheLastLetter()
    {
        QQuickItem *field = place("PrimaryTextField { labelText: 'Promo'; maxLength: 20; "
                                  "inputFormatters: [UpperCaseTextFormatter {}] }");
        QVERIFY(field);
        QTest::mouseClick(window(), Qt::LeftButton, {}, field->mapToScene(QPointF(40, 40)).toPoint());
        typeText(window(), QStringLiteral("abc"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("ABC"));
        // Keyboard focus sits on an input item inside the field, and that item holds the cursor
        // position. Replacing "abc" with "ABC" must leave it at 3, or the next letter would land
        // in the wrong place.
        auto *input = qobject_cast<QQuickItem *>(window()->activeFocusItem());
        QVERIFY(input);
        QCOMPARE(input->property("cursorPosition").toInt(), 3);
    }

    void defaultFieldReportsItsTextOnlyWhenFocusLeaves()
    {
        // The second field is there to take the focus away from the first, which is what triggers
        // the report.
        QQuickItem *box = place("Column { spacing: 10; TextFieldDefaultWidget { objectName: 'field'; label: 'Note'; "
                                "hint: 'Gate 2'; initialText: 'x'; autofocus: true } "
                                "TextFieldDefaultWidget { objectName: 'other'; label: 'Other' } }");
        QVERIFY(box);
        auto *field = box->findChild<QQuickItem *>(QStringLiteral("field"));
        auto *other = box->findChild<QQuickItem *>(QStringLiteral("other"));
        QSignalSpy reports(field, SIGNAL(focusLost(QString)));
        QVERIFY(field->property("focused").toBool());
        typeText(window(), QStringLiteral("yz"));
        QCOMPARE(reports.size(), 0);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centerOf(other));
        QCOMPARE(reports.size(), 1);
        // The typed letters follow the initial text, so "x" and "yz" arrive together as "xyz" in a
        // single report.
        QCOMPARE(reports.at(0).at(0).toString(), QStringLiteral("xyz"));
    }

    void htmlNeverRunsScriptsAndHandsLinksToTheCaller()
    {
        QQuickItem *html = place("HtmlWidget { width: 300; property string opened; "
                                 "navigationDelegate: function(url) { opened = url } "
                                 "content: '<p>Save <b>20%</b></p><script>document.title = \"hacked\"</script>"
                                 "<a href=\"https://corvela.vn/terms\">Terms</a>' }");
        QVERIFY(html);
        const QString page = html->property("text").toString();
        QVERIFY(page.contains(QStringLiteral("<b>20%</b>")));
        // Looks for the script's content and not only its tag, so a script left behind as plain
        // text would fail too.
        QVERIFY(!page.contains(QStringLiteral("hacked")));
        QVERIFY(page.startsWith(QStringLiteral("    <!DOCTYPE html>\n    <html>\n")));
        // Invoking a signal by name emits it, which stands in for a click on the link without
        // having to find its position on screen.
        QMetaObject::invokeMethod(html, "linkActivated", Q_ARG(QString, QStringLiteral("https://corvela.vn/terms")));
        QCOMPARE(html->property("opened").toString(), QStringLiteral("https://corvela.vn/terms"));
        // Set up once: a later content is not loaded.
        html->setProperty("content", QStringLiteral("<p>other</p>"));
        QCOMPARE(html->property("text").toString(), page);
    }

    void rootViewMirrorsTheNavigator()
    {
        // Uses its own engine and shell, so the routes pushed here stay out of the shared ones.
        // The engine is declared first and is therefore destroyed after the shell and the window.
        QQmlEngine appEngine;
        AppShell app(Language::en);
        auto view = app.createWindow(appEngine);
        QVERIFY(view);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The views the stack's delegates loaded (the delegates carry isDialog; their views do not).
        const auto loadedViews = [&] {
            // Walks the whole item tree with a work list. An item counts if it has a "screen"
            // property and no "isDialog"; without the second condition each delegate would be
            // counted along with the view it loaded.
            int n = 0;
            QList<QQuickItem *> items{view->rootObject()};
            while (!items.isEmpty()) {
                QQuickItem *item = items.takeLast();
                items.append(item->childItems());
                if (item->property("screen").isValid() && !item->property("isDialog").isValid())
                    ++n;
            }
            return n;
        };
        QCOMPARE(app.navigator().names(), QStringList({"/"}));
        QTRY_COMPARE(loadedViews(), 1);

        // A route list opens destination confirmation over home.
        app.openQuickBooking(QVariant::fromValue(QList<RouteStop>{
            RouteStop(QStringLiteral("65 Le Loi, District 1"), 10.7736, 106.7018, QStringLiteral("65 Le Loi"))}));
        QCOMPARE(app.navigator().names(), QStringList({"/", "/quick-booking"}));
        DialogUtils::showOnGoingOrderDialog(app.navigator(), app.localization(), [] {});
        LoadingDialog::show(app.navigator());
        // Home, destination confirmation, the order dialog and the loading dialog make four:
        // covered routes keep their views loaded. The check retries because views may appear after
        // the stack has changed.
        QTRY_COMPARE(loadedViews(), 4);

        LoadingDialog::hide();
        // With loading hidden, the order dialog is on top. It does not close on back, so its route
        // is removed directly; pop() then takes "/quick-booking" and leaves home as the one view.
        app.navigator().removeRoute(app.navigator().top());
        QVERIFY(app.navigator().pop());
        QTRY_COMPARE(loadedViews(), 1);
    }

    void galleryRenders()
    {
        const Localization &texts = shell->localization();
        // The dialog is built directly, without a navigator, purely as sample data. It is declared
        // before the view, so it outlives the QML that refers to it.
        PrimaryDialog dialog({texts.text(QStringLiteral("please_complete_current_order")),
                              texts.text(QStringLiteral("got_it")),
                              texts.text(QStringLiteral("cannot_book_order_this_time")), QString(),
                              texts.text(QStringLiteral("do_not_allow"))},
                             [] {});
        QQuickView view(&views->engine(), nullptr);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(390, 1400);
        // Initial properties apply only while the root object is being created, so they must be
        // set before setSource().
        view.setInitialProperties({{QStringLiteral("sampleDialog"), QVariant::fromValue<QObject *>(&dialog)}});
        view.setSource(QUrl::fromLocalFile(galleryPath()));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Without the variable the test ends once the window is exposed. With it, the scene gets
        // 400 ms before the picture is taken, and a failed save fails the test.
        const QByteArray out = qgetenv("CORVELA_GALLERY_PNG");
        if (!out.isEmpty()) {
            QTest::qWait(400);
            QVERIFY(view.grabWindow().save(QString::fromLocal8Bit(out)));
        }
    }
};

QTEST_MAIN(WidgetKitTest)
#include "test_widget_kit.moc"
