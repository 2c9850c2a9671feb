// The promo code detail offscreen over its real controller: the code's texts with HTML terms,
// and the bottom button that closes the detail and runs the action.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of the detail.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_promo_code/promo_screen_fakes.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_screen.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Renders the detail page and works its bottom button as a user would, found by its label. The
// constructor of Shown does the whole opening: it sets the fake answer if there is one, opens the
// controller with an action that counts its runs, and loads and settles the page. A code passed in
// is there at once, whereas a fetched one may arrive after the page is loaded, so that test waits
// for it and settles the view again before reading texts.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;
using namespace corvela::test;

namespace {

struct Shown
{
    // Opened with `promo`, or without it and loading `fetched`.
    Shown(Language language, std::optional<PromoCode> promo, std::optional<PromoCode> fetched = std::nullopt)
        : rig(language)
        , views(rig.shell())
    {
        // Comes before the screen is opened, because opening without a code record starts the
        // load.
        if (fetched)
            useCases.detail->succeed(*fetched);
        // The action captures this, so a Shown must stay where it was built.
        PromoCodeDetailArgs args{QStringLiteral("WELCOME50"), [this] { ++actions; }, std::move(promo)};
        screen = rig.open<PromoCodeDetailScreen>(
            RouteNames::promoCodeDetail, [&](const ScreenContext &context, Route &route) {
                return std::make_unique<PromoCodeDetailScreen>(context, route.addStateHolder(useCases.cubit()), args);
            });
        // Index 1 is the detail itself; the top of the stack could be a loading dialog while a
        // code is being fetched.
        page = views.load(rig.navigator().routeAt(1));
        views.settle();
    }

    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    ScreenRig rig;
    ViewRig views;
    PromoUseCases useCases;
    PromoCodeDetailScreen *screen = nullptr;
    QQuickItem *page = nullptr;
    int actions = 0;
};

// Carries its terms in both languages as HTML, so the same code serves the English and the
// Vietnamese test.
PromoCode welcome()
{
    PromoCode code = promoCode(QStringLiteral("WELCOME50"), QStringLiteral("50% off your first ride"), true, 1);
    code.isHtmlContent = true;
    code.contentEnUs =
        QStringLiteral("<p>Get <b>50% off</b> your first ride, up to 30,000₫.</p><ul><li>One use per rider.</li>"
                       "<li>Valid for bike and car rides in Ho Chi Minh City.</li></ul>"
                       "<p>See the <a href=\"https://corvela.vn/terms\">full terms</a>.</p>");
    code.contentViVn = QStringLiteral(
        "<p>Giảm <b>50%</b> cho chuyến đầu tiên, tối đa 30.000₫.</p><ul><li>Mỗi khách được dùng một lần.</li>"
        "<li>Áp dụng cho xe máy và ô tô tại TP. Hồ Chí Minh.</li></ul>"
        "<p>Xem <a href=\"https://corvela.vn/terms\">điều kiện đầy đủ</a>.</p>");
    return code;
}

} // namespace

class PromoCodeDetailViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheCodeAndUseNowClosesThenRuns()
    {
        Shown s(Language::en, welcome());
        QVERIFY(s.page);
        const QStringList texts = s.views.texts();
        QVERIFY(texts.contains(QStringLiteral("50% off your first ride")));
        // The full text includes a date, so the label is found by a part of it; one match means it
        // is not shown twice.
        QVERIFY(texts.filter(QStringLiteral("Expires ")).size() == 1);
        // filter() matches substrings, as this sentence is just one piece of the longer terms.
        QVERIFY(!texts.filter(QStringLiteral("One use per rider.")).isEmpty());
        s.save(QStringLiteral("promo-detail"));

        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Use now"))));
        // Closing and running both happen within the tap, so no waiting is needed here.
        QCOMPARE(s.actions, 1);
        QCOMPARE(s.rig.names(), QStringList({"/"}));
    }

    void vietnameseUseLater()
    {
        // No record is passed in, only an answer to load, which is how the button gets its "use
        // later" form.
        Shown s(Language::vi, std::nullopt, welcome());
        QVERIFY(s.page);
        QTRY_VERIFY(s.screen->hasCode());
        // The view needs another round to show the code that has just arrived.
        s.views.settle();
        QVERIFY(!s.views.texts().filter(QStringLiteral("Mỗi khách được dùng một lần.")).isEmpty());
        s.save(QStringLiteral("promo-detail-vi"));
        // The button keeps its "use later" label even though a valid code has been loaded by now.
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Để sau"))));
        QCOMPARE(s.actions, 1);
    }
};

QTEST_MAIN(PromoCodeDetailViewTest)
#include "test_promo_code_detail_view.moc"
