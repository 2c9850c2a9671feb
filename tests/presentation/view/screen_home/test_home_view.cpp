// The home view offscreen, over its real controller: what it shows empty and filled, in both
// languages, and the destination box reaching the controller by its accessible name.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of each case.

#include "presentation/view/screen_home/home_screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

SavePlace place(const QString &name, const QString &address, double lat, double lng)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {lng, lat}}, name};
}

RouteStop stop(const QString &name, const QString &address, double lat, double lng, int minutesAgo)
{
    RouteStop s(address, lat, lng, name);
    s.dateTime = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return s;
}

struct Shown : test::HomeScreenRig
{
    explicit Shown(Language language)
        : HomeScreenRig(language)
        , views(rig.shell())
    {}

    QQuickItem *open()
    {
        HomeScreenRig::open();
        QQuickItem *page = views.load(rig.navigator().routeAt(1));
        views.settle();
        return page;
    }

    void fill()
    {
        localStops->succeed(
            {stop("Ben Thanh Market", "Ben Thanh Market, Le Loi, Ben Thanh, District 1, Ho Chi Minh City", 10.7721,
                  106.6983, 5),
             stop("Tan Son Nhat International Airport", "Truong Son, Ward 2, Tan Binh District, Ho Chi Minh City",
                  10.8185, 106.6588, 60),
             stop("Saigon Opera House", "7 Lam Son Square, Ben Nghe, District 1", 10.7766, 106.7031, 120),
             stop("Landmark 81", "720A Dien Bien Phu, Binh Thanh", 10.7949, 106.7218, 500)});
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

    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    test::ViewRig views;
};

} // namespace

class HomeViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsWhatTheControllerHolds_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("en-empty") << Language::en << false
                                  << QStringList({"Where are you going?", "Saved places", "Home", "Work"})
                                  << QStringList({"Ready to book", "New"});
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
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text + " not in " + texts.join('|')));
        for (const QString &text : hidden)
            QVERIFY2(!texts.contains(text), qPrintable(text));
        s.save(QString::fromLatin1(QTest::currentDataTag()));
        if (filled) { // the rest of the body, with the pending order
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
};

QTEST_MAIN(HomeViewTest)
#include "test_home_view.moc"
