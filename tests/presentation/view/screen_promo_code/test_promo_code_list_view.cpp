// The promo code list offscreen over its real controller: the cards (valid and not), a code typed
// in small letters with blanks sent in capitals by the apply button, and the "no promo" view.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of the list and the empty view.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_promo_code/promo_code_list_screen.h"
#include "promo_screen_fakes.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the promo list page with taps and typed keys, then checks both the texts on screen and
// the requests that reach the fake use cases. Each test builds a Shown, whose open() prepares the
// list answer, opens the controller as a route, waits for its request and only then loads the page
// for that route. From there views stands for what the user sees and does, while useCases and
// screen tell what the controller made of it. An answer has to be set on a fake before the step
// that asks for it.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;
using namespace corvela::test;

namespace {

// The rig is declared before views because members are built in declaration order and views takes
// the rig's shell.
struct Shown
{
    explicit Shown(Language language = Language::en)
        : rig(language)
        , views(rig.shell())
    {}

    // Returns null when the list has not been asked for exactly once within two seconds, so
    // callers must check the result before touching the page.
    QQuickItem *open(const QList<PromoCode> &codes)
    {
        useCases.list->succeed(codes);
        screen = rig.open<PromoCodeListScreen>(RouteNames::promoCodeList, [this](const ScreenContext &context,
                                                                                 Route &route) {
            return std::make_unique<PromoCodeListScreen>(context, route.addStateHolder(useCases.cubit()), bikeOrder());
        });
        if (!QTest::qWaitFor([this] { return useCases.list->asks.size() == 1; }, 2000))
            return nullptr;
        // Index 0 is the root route, so the list just opened is at 1.
        QQuickItem *page = views.load(rig.navigator().routeAt(1));
        views.settle();
        return page;
    }

    // A failing QVERIFY returns from save() alone: the test is marked as failed, but its remaining
    // lines still run.
    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    ScreenRig rig;
    ViewRig views;
    PromoUseCases useCases;
    PromoCodeListScreen *screen = nullptr;
};

QList<PromoCode> someCodes()
{
    PromoCode welcome =
        promoCode(QStringLiteral("WELCOME50"), QStringLiteral("50% off your first ride, up to 30,000₫"), true, 1);
    PromoCode bike =
        promoCode(QStringLiteral("BIKE10K"), QStringLiteral("10,000₫ off every bike ride this month"), true, 12);
    // Neither valid nor described: its code must still be readable on the card, which the first
    // test checks by looking for CAR20K.
    PromoCode car = promoCode(QStringLiteral("CAR20K"), QStringLiteral(""), false, 5);
    return {welcome, bike, car};
}

} // namespace

class PromoCodeListViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cardsShowAndTheTypedCodeIsAppliedInCapitals()
    {
        Shown s;
        QVERIFY(s.open(someCodes()));
        const QStringList texts = s.views.texts();
        for (const QString &shown : {QStringLiteral("My promos"), QStringLiteral("Enter promo code"),
                                     QStringLiteral("50% off your first ride, up to 30,000₫"), QStringLiteral("CAR20K"),
                                     QStringLiteral("x12"), QStringLiteral("Use now")})
            QVERIFY2(texts.contains(shown), qPrintable(shown));
        QVERIFY(!texts.contains(QStringLiteral("No promos available right now")));
        s.save(QStringLiteral("promo-list"));

        QQuickItem *apply = s.views.find(QStringLiteral("Apply"));
        QVERIFY(s.views.tap(apply));
        QVERIFY(s.useCases.estimate->asks.isEmpty()); // nothing typed yet

        // Set before the second tap on apply, which is the one expected to ask for an estimate.
        s.useCases.estimate->succeed(bikeEstimate(10000));
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Enter promo code"))));
        s.views.type(QStringLiteral(" bike10k "));
        s.views.settle();
        QVERIFY(s.views.find(QStringLiteral("Clear")));
        s.save(QStringLiteral("promo-typed"));
        QVERIFY(s.views.tap(apply));
        // Exactly one request also shows that the earlier tap on the empty field left nothing
        // behind to be sent later.
        QCOMPARE(s.useCases.estimate->asks.size(), 1);
        // The typed " bike10k " loses its outer blanks and is put in capitals.
        QCOMPARE(s.useCases.estimate->asks.first().promoCode, std::optional(QStringLiteral("BIKE10K")));
        QTRY_VERIFY(s.rig.result());
    }

    void clearIconEmptiesTheField()
    {
        Shown s;
        QVERIFY(s.open(someCodes()));
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Enter promo code"))));
        s.views.type(QStringLiteral("abc"));
        QVERIFY(s.screen->canApply());
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Clear"))));
        QVERIFY(!s.screen->canApply());
        // The icon goes away with the text, so finding it is also a sign that something is typed.
        QVERIFY(!s.views.find(QStringLiteral("Clear")));
    }

    void emptyPageShowsNoPromo()
    {
        Shown s;
        // open() waits for the request, not for cards, so an empty answer does not make it return
        // null.
        QVERIFY(s.open({}));
        QVERIFY(s.views.texts().contains(QStringLiteral("No promos available right now")));
        s.save(QStringLiteral("promo-empty"));
    }

    void vietnamese()
    {
        Shown s(Language::vi);
        QVERIFY(s.open(someCodes()));
        s.save(QStringLiteral("promo-list-vi"));
    }
};

QTEST_MAIN(PromoCodeListViewTest)
#include "test_promo_code_list_view.moc"
