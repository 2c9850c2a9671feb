// The home view offscreen, over its real controller: what it shows empty and filled, in both
// languages, the destination box reaching the controller by its accessible name, a screen
// reader's press doing what a tap does, and the saved places row at large text.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of each case.

#include "presentation/app_theme.h"
#include "presentation/view/screen_home/home_screen_rig.h"
#include "support/view_rig.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked QML module's plugin. Nothing else here refers to it by symbol, so
// without this line the linker could leave it out and the view's QML types would not be found.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// Latitude comes first in the call, longitude first in the stored geometry.
SavePlace place(const QString &name, const QString &address, double lat, double lng)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {lng, lat}}, name};
}

// Takes the full address separately from the name, and counts the minutes back from the present
// moment, so what the view shows is always recent.
RouteStop stop(const QString &name, const QString &address, double lat, double lng, int minutesAgo)
{
    RouteStop s(address, lat, lng, name);
    s.dateTime = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return s;
}

// Adds a real view to the controller rig. The base is built first, so the shell exists when the
// view rig takes it; in the same way the view rig is destroyed before the screen rig it draws on.
// Call fill() before open(), since the home loads its lists while opening.
struct Shown : test::HomeScreenRig
{
    explicit Shown(Language language)
        : HomeScreenRig(language)
        , views(rig.shell())
    {}

    // Hides the base's open() and calls it first, because the route has to exist before its view
    // can be loaded. Index 1 is the home, above the route already at index 0. The result may be
    // null, which the tests check before relying on the page.
    QQuickItem *open()
    {
        HomeScreenRig::open();
        QQuickItem *page = views.load(rig.navigator().routeAt(1));
        views.settle();
        return page;
    }

    // Gives one more recent place than the home shows: at 5, 60, 120 and 500 minutes, Landmark 81
    // is the oldest and must stay hidden.
    void fill()
    {
        localStops->succeed(
            {stop("Ben Thanh Market", "Ben Thanh Market, Le Loi, Ben Thanh, District 1, Ho Chi Minh City", 10.7721,
                  106.6983, 5),
             stop("Tan Son Nhat International Airport", "Truong Son, Ward 2, Tan Binh District, Ho Chi Minh City",
                  10.8185, 106.6588, 60),
             stop("Saigon Opera House", "7 Lam Son Square, Ben Nghe, District 1", 10.7766, 106.7031, 120),
             stop("Landmark 81", "720A Dien Bien Phu, Binh Thanh", 10.7949, 106.7218, 500)});
        // Home and work are recognised by their translated names, so the saved names have to
        // follow the language of the rig.
        const bool vi = rig.shell().localization().language() == Language::vi;
        savePlaces->succeed({place(vi ? "Nhà" : "Home", "12 Ly Tu Trong, District 1", 10.7769, 106.7009),
                             place(vi ? "Công ty" : "Work", "3 Pasteur, District 1", 10.7745, 106.7035),
                             place("Gym", "8 Nguyen Hue, District 1", 10.7736, 106.7040)});
        PendingOrder order;
        order.serviceName = QStringLiteral("Corvela Car 4");
        order.totalPrice = 86500;
        order.currency = QStringLiteral("VND");
        order.routeStops = {stop("65 Le Loi", "65 Le Loi, Ben Nghe, District 1", 10.7736, 106.7018, 30),
                            stop("Ben Thanh Market", "Ben Thanh Market, District 1", 10.7721, 106.6983, 30)};
        pending->succeed(order);
    }

    // A failed QVERIFY marks the test as failed but returns only from this helper; the calling
    // test goes on.
    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    test::ViewRig views;
};

} // namespace

class HomeViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The text scale belongs to the whole application and outlives a test's rig. Qt Test runs this
    // after each data row, also when a check has ended the row early, so large text does not leak
    // into the next one.
    void cleanup() { AppTheme::setTextScale(1.0); }

    void showsWhatTheControllerHolds_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // The empty home offers Home and Work as items to add, so "New" must be absent, and with
        // no pending order its card must be too.
        QTest::newRow("en-empty") << Language::en << false
                                  << QStringList({"Where are you going?", "Saved places", "Home", "Work"})
                                  << QStringList({"Ready to book", "New"});
        // Once filled, the row ends in "New", and the pending 86500 VND shows as ₫86,500.
        QTest::newRow("en-filled") << Language::en << true
                                   << QStringList({"Ben Thanh Market", "Tan Son Nhat International Airport",
                                                   "Saigon Opera House", "Gym", "New", "Ready to book", "₫86,500",
                                                   "Corvela Car 4"})
                                   << QStringList({"Landmark 81"});
        QTest::newRow("vi-empty") << Language::vi << false
                                  << QStringList({"Bạn muốn đi đâu?", "Địa điểm đã lưu", "Nhà", "Công ty"})
                                  << QStringList({"Mới"});
        QTest::newRow("vi-filled") << Language::vi << true
                                   << QStringList({"Bạn muốn đi đâu?", "Mới", "Sẵn sàng đặt xe", "₫86,500"})
                                   << QStringList({"Landmark 81"});
    }

    void showsWhatTheControllerHolds()
    {
        QFETCH(Language, language);
        QFETCH(bool, filled);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        Shown s(language);
        if (filled)
            s.fill();
        QQuickItem *page = s.open();
        QVERIFY(page);
        const QStringList texts = s.views.texts();
        // The list is searched for whole strings, so "New" is not found merely because a longer
        // text contains it. The same holds for the hidden ones below.
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text + " not in " + texts.join('|')));
        for (const QString &text : hidden)
            QVERIFY2(!texts.contains(text), qPrintable(text));
        s.save(QString::fromLatin1(QTest::currentDataTag()));
        if (filled) { // the rest of the body, with the pending order
            // Scrolls to the end for the second picture: with content 1200 high in a view 800
            // high, contentY becomes 400. List views are flickables as well, hence the second
            // test, which leaves them where they are.
            for (QQuickItem *item : page->findChildren<QQuickItem *>()) {
                if (item->inherits("QQuickFlickable") && !item->inherits("QQuickListView"))
                    item->setProperty("contentY", item->property("contentHeight").toReal() - item->height());
            }
            s.views.settle();
            s.save(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-end"));
        }
    }

    void destinationBoxOpensRouteEditing()
    {
        Shown s(Language::en);
        QVERIFY(s.open());
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Where are you going?"))));
        QCOMPARE(s.rig.names().last(), QStringLiteral("/add-location"));
        QCOMPARE(s.rig.trackedActions().last(), QStringLiteral("Tindro_Home_select_dropoff"));
    }

    // A screen reader activates a control through its press action, not a touch: each control
    // of the home does then what a tap on it does.
    void pressActionDoesWhatATapDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("destination box") << QStringLiteral("Where are you going?");
        QTest::newRow("recent place") << QStringLiteral("Ben Thanh Market");
        QTest::newRow("saved places header") << QStringLiteral("Saved places");
        QTest::newRow("saved place") << QStringLiteral("Gym");
        QTest::newRow("add item") << QStringLiteral("New");
        QTest::newRow("pending order") << QStringLiteral("Ready to book");
    }

    // Runs the same control twice, by tap and by press action, each time on a freshly opened home,
    // and compares the names of the routes that opened.
    void pressActionDoesWhatATapDoes()
    {
        QFETCH(QString, name);
        // Returns the routes added by the action, or a one-entry list with the reason when
        // something did not work, because the QVERIFY macros cannot return a value from a lambda.
        const auto opened = [&name](bool byPress) {
            Shown s(Language::en);
            s.fill();
            s.open();
            QQuickItem *item = s.views.find(name);
            if (!item)
                return QStringList{QStringLiteral("no item named ") + name};
            const qsizetype before = s.rig.names().size();
            if (byPress) {
                // Either interface may be null for an item that is not exposed to accessibility or
                // has no actions, so both are tested before the press action is looked for.
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
                QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
                if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                    return QStringList{QStringLiteral("no press action")};
                actions->doAction(QAccessibleActionInterface::pressAction());
            } else if (!s.views.tap(item)) {
                return QStringList{QStringLiteral("cannot tap")};
            }
            // A screen may open a little after the action, so up to two seconds are allowed for
            // the count of routes to grow past its earlier value.
            if (!QTest::qWaitFor([&] { return s.rig.names().size() > before; }, 2000))
                return QStringList{QStringLiteral("nothing opened")};
            return s.rig.names().mid(before);
        };
        const QStringList tapped = opened(false);
        // Checked before the comparison, since two runs that both ended in "nothing opened" would
        // otherwise count as equal. "cannot tap" passes this line but can never equal the result
        // of a press, so the comparison catches it.
        QVERIFY2(!tapped.first().startsWith(QLatin1String("no")), qPrintable(tapped.join(',')));
        QCOMPARE(opened(true), tapped);
    }

    // The row's accessible name is longer than the header's visible text, so the lookup finds the
    // list and not the header.
    void savedPlacesRowIsANamedList()
    {
        Shown s(Language::vi);
        QVERIFY(s.open());
        QQuickItem *row = s.views.find(QStringLiteral("Địa điểm đã lưu của bạn"));
        QVERIFY(row);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(row);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
    }

    // The tag lines take at most two lines each, whole, at normal and at the largest text.
    void tagLinesTakeTwoLines_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<double>("scale");
        for (const double scale : {1.0, 1.5}) {
            QTest::addRow("en-%.1f", scale) << Language::en << scale;
            QTest::addRow("vi-%.1f", scale) << Language::vi << scale;
        }
    }
    void tagLinesTakeTwoLines()
    {
        QFETCH(Language, language);
        QFETCH(double, scale);
        // Set before the rig is built, so the view is laid out at this scale from the start.
        QVERIFY(AppTheme::setTextScale(scale));
        Shown s(language);
        QVERIFY(s.open());
        for (const char *key : {"home_tag_line_1", "home_tag_line_2"}) {
            // The text is looked up by its translation key, which lets the same check serve both
            // languages.
            QQuickItem *line = s.views.findText(s.rig.shell().context().tr(QString::fromLatin1(key)));
            QVERIFY2(line, key);
            QVERIFY2(line->property("lineCount").toInt() <= 2, key);
            // The line count alone is not enough: a text cut off at its second line also counts
            // two lines, and only this property tells that words are missing.
            QVERIFY2(!line->property("truncated").toBool(), key);
        }
        s.save(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-tag-lines"));
    }

    // With the phone's largest text, home, work, a saved place and the add item stay in sight
    // with their captions whole.
    void savedPlacesFitAtLargeText_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("en") << Language::en << QStringList({"Home", "Work", "Gym", "New"});
        QTest::newRow("vi") << Language::vi << QStringList({"Nhà", "Công ty", "Gym", "Mới"});
    }

    void savedPlacesFitAtLargeText()
    {
        QFETCH(Language, language);
        QFETCH(QStringList, captions);
        QVERIFY(AppTheme::setTextScale(1.5));
        Shown s(language);
        s.fill();
        QVERIFY(s.open());
        // The visible area in scene coordinates, the same ones the items are mapped to below.
        const QRectF window(QPointF(0, 0), s.views.window()->size());
        for (const QString &caption : captions) {
            QQuickItem *item = s.views.find(caption);
            QVERIFY2(item, qPrintable(caption));
            const QRectF at = item->mapRectToScene(item->boundingRect());
            // The item must lie wholly inside the window. One that is partly scrolled off the
            // right edge still exists and is found by name, but fails here.
            QVERIFY2(window.contains(at),
                     qPrintable(QStringLiteral("%1 at x %2 to %3").arg(caption).arg(at.left()).arg(at.right())));
            // Looks at the item's direct children. A child without a truncated property, such as
            // an image, gives an invalid value that reads as false and so passes.
            for (QQuickItem *child : item->childItems())
                QVERIFY2(!child->property("truncated").toBool(), qPrintable(caption + " is cut"));
        }
        s.save(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-large-text"));
    }
};

QTEST_MAIN(HomeViewTest)
#include "test_home_view.moc"
