// The promo code list controller: the one page and when the "no promo" view shows, the typed
// code (apply only with more than blanks, sent trimmed), an accepted code handed back on the
// screen's copy of the order, a refused one that keeps the screen, and the cards' "use now"
// and detail.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_promo_code/promo_code_list_screen.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_args.h"
#include "promo_screen_fakes.h"
#include "support/screen_rig.h"

#include <QTest>

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

// Card 0 can be used and card 1 cannot. The second description is present but empty, which the
// title test needs for its fallback to the code. Both have the default 3 uses left, so neither is
// dropped from the list.
const QList<PromoCode> twoCodes{promoCode(QStringLiteral("BIKE10K"), QStringLiteral("10,000₫ off bike rides"), true),
                                promoCode(QStringLiteral("CAR20K"), QStringLiteral(""), false)};

// The list screen with its fakes and the order it was opened for. The screen gets a clone of the
// order, so a test can compare "given" with what comes back and see that the caller's order stayed
// as it was.
struct Opened
{
    ScreenRig rig;
    PromoUseCases useCases;
    PromoCodeListScreen *screen = nullptr;
    OrderInfo given = bikeOrder();

    // Answers for the list have to be queued before this call, since opening the screen starts the
    // page request.
    void open()
    {
        screen = rig.open<PromoCodeListScreen>(RouteNames::promoCodeList,
                                               [this](const ScreenContext &context, Route &route) {
                                                   return std::make_unique<PromoCodeListScreen>(
                                                       context, route.addStateHolder(useCases.cubit()), given.clone());
                                               });
    }

    // Waits until as many cards show as codes were given, so pass codes that have uses left: one
    // with 0 uses is left out and the counts would never meet. A timeout here ends this helper,
    // not the test that called it.
    void openWith(const QList<PromoCode> &codes)
    {
        useCases.list->succeed(codes);
        open();
        QTRY_COMPARE(screen->codes()->count(), codes.size());
    }

    // An empty string means that no toast is showing, which lets a data row expect "none" with a
    // plain comparison.
    QString toast() { return rig.toasts().current() ? rig.toasts().current()->message : QString(); }
};

} // namespace

class PromoCodeListScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onePageAndTheEmptyView_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QList<PromoCode>>("answer");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("noPromo");
        QTest::addColumn<QString>("toast");
        QTest::newRow("codes") << true << twoCodes << 2 << false << "";
        // The code is valid but has 0 uses left, so an answer of one code gives 0 cards and the
        // empty view.
        QTest::newRow("none left") << true << QList<PromoCode>{promoCode("USED", {}, true, 0)} << 0 << true << "";
        // A failed page also has 0 cards, yet the empty view stays away: the screen cannot say
        // that there are no codes when it could not load them.
        QTest::newRow("failed: error toast, no empty view")
            << false << QList<PromoCode>() << 0 << false << "Something went wrong. Please try again.";
    }

    // Looks at the screen twice, once while the page is pending and once after the answer, because
    // 0 cards mean something different each time.
    void onePageAndTheEmptyView()
    {
        QFETCH(bool, succeeds);
        QFETCH(QList<PromoCode>, answer);
        QFETCH(int, shown);
        QFETCH(bool, noPromo);
        QFETCH(QString, toast);
        Opened s;
        // The 20 ms delay keeps the request pending for the first check below; an immediate answer
        // could already have brought up the empty view.
        if (succeeds)
            s.useCases.list->succeed(answer, 20ms);
        else
            s.useCases.list->fail(someError(), 20ms);
        s.open();
        QVERIFY(!s.screen->showsNoPromo()); // not while the page loads
        QTRY_COMPARE(s.useCases.list->asks.size(), 1);
        // A fixed wait, well past the 20 ms answer, because two rows end with 0 cards as they
        // began and offer no change of count to wait for. It also leaves time for an unwanted
        // second page request to show up.
        QTest::qWait(60);

        QCOMPARE(s.screen->codes()->count(), shown);
        QCOMPARE(s.screen->showsNoPromo(), noPromo);
        QCOMPARE(s.toast(), toast);
        QCOMPARE(s.useCases.list->asks.first().offset, 0);
        QCOMPARE(s.useCases.list->asks.first().serviceId, QStringLiteral("bike"));
        QCOMPARE(s.useCases.list->asks.size(), 1); // the only page
    }

    // Blanks include the tab. Trimming touches the ends alone, so " VN 50K " is sent as "VN 50K".
    void applyNeedsMoreThanBlanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("canApply");
        QTest::addColumn<QString>("sent");
        QTest::newRow("a code") << "VN50K" << true << "VN50K";
        QTest::newRow("surrounded by blanks") << "  VN50K \t" << true << "VN50K";
        QTest::newRow("inner blank kept") << " VN 50K " << true << "VN 50K";
        QTest::newRow("blanks only") << "   " << false << "";
        QTest::newRow("empty") << "" << false << "";
    }

    void applyNeedsMoreThanBlanks()
    {
        QFETCH(QString, typed);
        QFETCH(bool, canApply);
        QFETCH(QString, sent);
        Opened s;
        s.openWith(twoCodes);
        // The discount does not matter here, since the test looks at the request and not at what
        // the screen makes of the answer.
        s.useCases.estimate->succeed(bikeEstimate(0));
        s.screen->setCode(typed);
        QCOMPARE(s.screen->canApply(), canApply);
        // Called for the blank rows too: the controller itself must refuse them, even if a view
        // calls it while canApply is false.
        s.screen->applyTypedCode();
        if (!canApply) {
            QVERIFY(s.useCases.estimate->asks.isEmpty());
            return;
        }
        QCOMPARE(s.useCases.estimate->asks.size(), 1);
        QCOMPARE(s.useCases.estimate->asks.first().promoCode, std::optional(sent));
    }

    // The estimate takes 10000 off 30000, so the order handed back must cost 20000 and carry the
    // code, while the caller's order still costs 30000 and has none.
    void acceptedCodeClosesWithTheCopyOfTheOrder()
    {
        Opened s;
        s.openWith(twoCodes);
        // The delay holds the answer back long enough to see the loading dialog on top right after
        // applying.
        s.useCases.estimate->succeed(bikeEstimate(10000), 20ms);
        s.screen->setCode(QStringLiteral("BIKE10K"));
        s.screen->applyTypedCode();
        QCOMPARE(s.rig.names().last(), QStringLiteral("dialog/loading"));

        QTRY_VERIFY(s.rig.result());
        QCOMPARE(s.toast(), QStringLiteral("Promo code applied"));
        const std::optional<OrderInfo> returned = routeResult<OrderInfo>(*s.rig.result());
        QVERIFY(returned);
        QCOMPARE(returned->promoCode, std::optional(QStringLiteral("BIKE10K")));
        QCOMPARE(returned->estimatedFee->totalPrice, 20000.0);
        // Both the loading dialog and the list must be gone by now.
        QCOMPARE(s.rig.names(), QStringList({"/"}));
        // The booking's own order is not touched.
        QVERIFY(!s.given.promoCode);
        QCOMPARE(s.given.estimatedFee->totalPrice, 30000.0);
    }

    // Refusal here is not a failed request: the estimate succeeds but its discount is 0, leaving
    // the price at 30000, and the screen takes that as a code that does not fit the trip.
    void refusedCodeKeepsTheScreen()
    {
        Opened s;
        s.openWith(twoCodes);
        s.useCases.estimate->succeed(bikeEstimate(0));
        s.screen->setCode(QStringLiteral("NOPE"));
        s.screen->applyTypedCode();
        QTRY_COMPARE(s.toast(), QStringLiteral("This promo code can't be used for this trip"));
        QCOMPARE(s.rig.names(), QStringList({"/", "/promo-code-list"}));
        QVERIFY(!s.rig.result());
        // A later attempt works on the same copy and may still succeed.
        s.useCases.estimate->clearAnswers();
        // With the old answer cleared, the second attempt gets a discount of 5000. It goes through
        // a card, and the order must come back with that card's code and no trace of the refused
        // "NOPE".
        s.useCases.estimate->succeed(bikeEstimate(5000));
        s.screen->useCode(0);
        QTRY_VERIFY(s.rig.result());
        QCOMPARE(routeResult<OrderInfo>(*s.rig.result())->promoCode, std::optional(QStringLiteral("BIKE10K")));
    }

    // With two cards, row 1 exists but is not valid and row 5 is out of range; both calls must
    // return without a request. The call on row 0 then proves that the silence came from the rows
    // and not from a screen that never asks.
    void useNowOnlyOnValidCards()
    {
        Opened s;
        s.openWith(twoCodes);
        s.useCases.estimate->succeed(bikeEstimate(0));
        s.screen->useCode(1); // not valid
        s.screen->useCode(5); // no such card
        QVERIFY(s.useCases.estimate->asks.isEmpty());
        s.screen->useCode(0);
        QCOMPARE(s.useCases.estimate->asks.size(), 1);
        QCOMPARE(s.useCases.estimate->asks.first().promoCode, std::optional(QStringLiteral("BIKE10K")));
    }

    // The detail gets the code and a callback into the list screen, so applying from there runs
    // the list's own path and closes the list with the order.
    void cardOpensItsDetailWhoseActionApplies()
    {
        Opened s;
        s.openWith(twoCodes);
        s.useCases.estimate->succeed(bikeEstimate(10000));
        s.screen->openCode(0);
        QCOMPARE(s.rig.names(), QStringList({"/", "/promo-code-list", "/promo-code-detail"}));
        const auto args = s.rig.navigator().top()->argument().value<PromoCodeDetailArgs>();
        QCOMPARE(args.promoCodeId, QStringLiteral("BIKE10K"));
        QCOMPARE(args.promo, std::optional(twoCodes.first()));
        // Opening the detail must not try the code yet; the estimate waits for the action.
        QVERIFY(s.useCases.estimate->asks.isEmpty());

        // The detail closes itself, then runs the action.
        s.rig.finishTop();
        args.action();
        QCOMPARE(s.useCases.estimate->asks.size(), 1);
        QTRY_VERIFY(s.rig.result());
        QCOMPARE(routeResult<OrderInfo>(*s.rig.result())->promoCode, std::optional(QStringLiteral("BIKE10K")));
    }

    // The result is present but holds a null QVariant. That tells a screen closed without a choice
    // apart from one still open, where the optional itself is empty.
    void backReturnsNothing()
    {
        Opened s;
        s.openWith(twoCodes);
        s.screen->back();
        QTRY_VERIFY(s.rig.result());
        QVERIFY(s.rig.result()->isNull());
    }

    void cardsTitleFallsBackToTheCode()
    {
        PromoCodeListModel model;
        model.reset(twoCodes);
        // Roles are found by name because QML binds to the names; their numbers may change freely.
        const int title = model.roleNames().key("title");
        QCOMPARE(model.data(model.index(0), title).toString(), QStringLiteral("10,000₫ off bike rides"));
        QCOMPARE(model.data(model.index(1), title).toString(), QStringLiteral("CAR20K")); // empty description
        // 3 uses left become the text "x3", so the model formats the number and the card shows it
        // as it is.
        QCOMPARE(model.data(model.index(0), model.roleNames().key("remainingUse")).toString(), QStringLiteral("x3"));
        QCOMPARE(model.data(model.index(1), model.roleNames().key("valid")).toBool(), false);
    }

    // Tags are removed and the line break with its following space becomes a single space, so
    // "off\n car" is read as "off car".
    void screenReadersHearTheTitleWithoutMarkup()
    {
        PromoCode code = twoCodes.first();
        code.description = QStringLiteral("<p>Up to <b>20,000₫</b> off\n car rides</p>");
        QCOMPARE(PromoCodeListModel::spokenTitle(code), QStringLiteral("Up to 20,000₫ off car rides"));
    }
};

QTEST_MAIN(PromoCodeListScreenTest)
#include "test_promo_code_list_screen.moc"
