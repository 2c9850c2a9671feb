// The promo code state holder driven through stand-in use cases: the page request and its
// filtering, the detail, and the rule that accepts a code only when it really lowers the price.

#include "presentation/blocs/booking/booking_rig.h" // record builders
#include "presentation/blocs/promo_code/promo_code_cubit.h"

#include <QCoroTask>
#include <QTest>

using namespace corvela;
using namespace corvela::test;

namespace {

using FakePromoList = FakeUseCase<GetPromoCodeListUseCase, QList<PromoCode>, GetPromoCodeListParams>;
using FakePromo = FakeUseCase<GetPromoCodeUseCase, PromoCode, QString>;
using FakeEstimate = FakeUseCase<EstimateFeeUseCase, QList<EstimatedFeeData>, OrderInfo>;

// Sets only the id and the remaining uses, the two fields these tests depend on. The count may be
// zero or negative, which page() uses to probe the filter.
PromoCode promo(const QString &id, qint64 remainingUse)
{
    PromoCode p;
    p.id = id;
    p.remainingUse = remainingUse;
    return p;
}

// Order and duplicates are kept, so comparing the result also checks the order of the codes.
QStringList ids(const QList<PromoCode> &codes)
{
    QStringList out;
    for (const PromoCode &code : codes)
        out.append(code.id);
    return out;
}

// An order ready to book: bike, CASH, an estimate of 25000 with a total fee of 26999.9.
std::shared_ptr<OrderInfo> readyOrder()
{
    // The total fee is set apart from the price of 25000 and given a fraction, so that page() can
    // tell which of the two is sent and how it becomes a whole number.
    OrderInfo::Extras extras;
    extras.service = service(QStringLiteral("bike"));
    extras.paymentMethod = method(QStringLiteral("CASH"), QStringLiteral("c1"), true);
    extras.estimatedFee = fee(25000);
    extras.estimatedFee->totalFee = 26999.9;
    return std::make_shared<OrderInfo>(std::nullopt, route(3), extras);
}

// A cubit with its three fakes and a log of the states it emits. The rig keeps its own pointers to
// the fakes, so a test can queue answers after the cubit is built and read what was asked.
struct PromoRig
{
    std::shared_ptr<FakePromoList> list = std::make_shared<FakePromoList>();
    std::shared_ptr<FakeEstimate> estimate = std::make_shared<FakeEstimate>();
    std::shared_ptr<FakePromo> detail = std::make_shared<FakePromo>();
    // Members are initialised in the order of declaration, so the three fakes must stay above the
    // cubit that takes them.
    PromoCodeCubit cubit{list, estimate, detail};
    QStringList log;

    PromoRig()
    {
        // The lambda captures `this`, so the rig must stay where it was built. The state held
        // before the first signal is not logged: an expected list here starts with the first
        // emitted state, not with "initial".
        QObject::connect(&cubit, &CubitBase::stateChanged, [this] { log.append(describe(cubit.state())); });
    }

    // Turns a state into the short text the tests compare. Whatever matches no branch reads as
    // "initial", so a new kind of state needs a branch of its own to be told apart.
    static QString describe(const PromoCodeCubitState &state)
    {
        if (const auto *loading = std::get_if<UILoadingState>(&state))
            return loading->isLoading ? QStringLiteral("loading on") : QStringLiteral("loading off");
        if (std::holds_alternative<UIErrorState>(state))
            return QStringLiteral("error");
        // Only the ids are shown, joined with commas: codes A and C give "page [A,C]", an empty
        // list "page []".
        if (const auto *page = std::get_if<UIDataLoadedState<QList<PromoCode>>>(&state))
            return QStringLiteral("page [%1]").arg(ids(page->data).join(QLatin1Char(',')));
        if (const auto *one = std::get_if<UIDataLoadedState<PromoCode>>(&state))
            return QStringLiteral("code ") + one->data.id;
        if (std::holds_alternative<ApplyPromoCodeSuccess>(state))
            return QStringLiteral("accepted");
        if (std::holds_alternative<ApplyPromoCodeFailed>(state))
            return QStringLiteral("refused");
        return QStringLiteral("initial");
    }
};

} // namespace

// Each test function builds its own rig, so queued answers, recorded asks and logs do not pass
// from one to another or between data rows.
class TestPromoCodeCubit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void page()
    {
        PromoRig rig;
        // Answers are used up in the order they are queued. Of the first page, A (1) and C (3)
        // stay and B (0) goes; of the second, D (0) and E (-1) both go, so a negative count is
        // treated like zero.
        rig.list->succeed(
            {promo(QStringLiteral("A"), 1), promo(QStringLiteral("B"), 0), promo(QStringLiteral("C"), 3)});
        rig.list->succeed({promo(QStringLiteral("D"), 0), promo(QStringLiteral("E"), -1)});
        const std::shared_ptr<OrderInfo> order = readyOrder();

        QCoro::waitFor(rig.cubit.getPromoCodePage(*order, 0));
        QCoro::waitFor(rig.cubit.getPromoCodePage(*order, 20));

        // Codes with a use left, in the server's order; no loading states for pages.
        QCOMPARE(rig.log, (QStringList{QStringLiteral("page [A,C]"), QStringLiteral("page []")}));
        QCOMPARE(rig.list->asks.size(), qsizetype(2));
        // The second request is examined because its offset is not zero: the 20 passed to
        // getPromoCodePage arrives unchanged as an offset, not as a page number to be multiplied
        // by the limit.
        const GetPromoCodeListParams &asked = rig.list->asks[1];
        QCOMPARE(asked.serviceId, QStringLiteral("bike"));
        QCOMPARE(asked.paymentMethod, QStringLiteral("CASH"));
        // The total fee of 26999.9 is cut to 26999, not rounded to 27000, and the price of 25000
        // is not what is sent.
        QCOMPARE(asked.orderFee, std::optional<qint64>(26999));
        QCOMPARE(asked.limit, 20);
        QCOMPARE(asked.offset, 20);
        QCOMPARE(stopNames(asked.path), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    }

    void pageRequestsThatCannotBeFormed_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("expected");
        // The number of requests tells an empty page made up without asking (0) from one that went
        // through the use case (1).
        QTest::addColumn<int>("asks");

        QTest::newRow("no service: empty page, nothing sent")
            << "service" << QStringList{QStringLiteral("page []")} << 0;
        QTest::newRow("no payment method: empty page, nothing sent")
            << "payment" << QStringList{QStringLiteral("page []")} << 0;
        QTest::newRow("no estimate: sent without fee") << "estimate" << QStringList{QStringLiteral("page [A]")} << 1;
        QTest::newRow("failure with error") << "fails" << QStringList{QStringLiteral("error")} << 1;
        // The request is made, yet no state at all is emitted, so the expected log is empty.
        QTest::newRow("failure without error: nothing") << "fails silently" << QStringList() << 1;
    }

    void pageRequestsThatCannotBeFormed()
    {
        QFETCH(QString, missing);
        QFETCH(QStringList, expected);
        QFETCH(int, asks);

        PromoRig rig;
        std::shared_ptr<OrderInfo> order = readyOrder();
        // Each of these rows takes one part away from an otherwise complete order, so the result
        // can be put down to that part.
        if (missing == QLatin1String("service"))
            order->service.reset();
        else if (missing == QLatin1String("payment"))
            order->paymentMethod.reset();
        else if (missing == QLatin1String("estimate"))
            order->estimatedFee.reset();
        // The last branch also queues code A for the rows where nothing may be sent: a request
        // made by mistake would then show up as "page [A]" instead of "page []".
        if (missing == QLatin1String("fails"))
            rig.list->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        else if (missing == QLatin1String("fails silently"))
            rig.list->fail();
        else
            rig.list->succeed({promo(QStringLiteral("A"), 1)});

        QCoro::waitFor(rig.cubit.getPromoCodePage(*order, 0));

        QCOMPARE(rig.log, expected);
        QCOMPARE(rig.list->asks.size(), qsizetype(asks));
        // `asks` is tested first because there is no entry 0 when nothing was sent. A missing
        // estimate must arrive as an empty optional, not as a fee of 0.
        if (asks && missing == QLatin1String("estimate"))
            QCOMPARE(rig.list->asks[0].orderFee, std::optional<qint64>());
    }

    void detail()
    {
        PromoRig rig;
        // The failure is queued before the success, so one cubit goes through both and must
        // recover from the error.
        rig.detail->fail(std::make_shared<PlainError>(QStringLiteral("gone")));
        rig.detail->succeed(promo(QStringLiteral("SAVE10"), 2));

        QCoro::waitFor(rig.cubit.getPromoCode(QStringLiteral("SAVE10")));
        QCoro::waitFor(rig.cubit.getPromoCode(QStringLiteral("SAVE10")));
        // Setting a code directly emits its state without a loading pair, and the use case is not
        // asked: the recorded asks below stay at two.
        rig.cubit.setPromoCode(promo(QStringLiteral("OTHER"), 1));

        QCOMPARE(rig.log,
                 (QStringList{QStringLiteral("loading on"), QStringLiteral("loading off"), QStringLiteral("error"),
                              QStringLiteral("loading on"), QStringLiteral("loading off"),
                              QStringLiteral("code SAVE10"), QStringLiteral("code OTHER")}));
        QCOMPARE(rig.detail->asks, (QList<QString>{QStringLiteral("SAVE10"), QStringLiteral("SAVE10")}));
    }

    void apply_data()
    {
        // "answer" picks the shape of the estimate's reply; the price columns fill the offered
        // fee, which some shapes leave out.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("promoError"); // null: none
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("outcome"); // last state after loading off; "" for none

        // Accepted because the discount of 5000 is at least 1 and the total of 25000 is below the
        // subtotal of 30000. Several refused rows keep these numbers and change one other thing.
        QTest::newRow("lowers the price")
            << "entry" << QString() << qint64(5000) << qint64(30000) << 25000.0 << "accepted";
        // The smallest discount that passes: 1 off 30000 leaves 29999, still below the subtotal.
        QTest::newRow("discount of 1 is enough")
            << "entry" << QString() << qint64(1) << qint64(30000) << 29999.0 << "accepted";
        QTest::newRow("promo error message") << "entry"
                                             << "Expired" << qint64(5000) << qint64(30000) << 25000.0 << "refused";
        QTest::newRow("empty promo error message")
            << "entry" << QStringLiteral("") << qint64(5000) << qint64(30000) << 25000.0 << "refused";
        // The total is below the subtotal here, but a discount of 0 is enough to refuse. The next
        // row is the reverse: a discount of 5000 with a total that is no lower.
        QTest::newRow("no discount") << "entry" << QString() << qint64(0) << qint64(30000) << 25000.0 << "refused";
        QTest::newRow("subtotal equals total")
            << "entry" << QString() << qint64(5000) << qint64(30000) << 30000.0 << "refused";
        // The offer would be accepted, but it belongs to "car" while the order is for "bike".
        QTest::newRow("no entry for the service")
            << "other service" << QString() << qint64(5000) << qint64(30000) << 25000.0 << "refused";
        // The entry carries a good fee next to its error, and the error wins.
        QTest::newRow("entry with an error")
            << "entry error" << QString() << qint64(5000) << qint64(30000) << 25000.0 << "refused";
        // After loading goes off no further state follows, neither accepted nor refused; a failure
        // without an error, by contrast, ends in "refused".
        QTest::newRow("entry without fee") << "no fee" << QString() << qint64(5000) << qint64(30000) << 25000.0 << "";
        QTest::newRow("failure with error") << "failure" << QString() << qint64(0) << qint64(0) << 0.0 << "error";
        QTest::newRow("failure without error")
            << "silent failure" << QString() << qint64(0) << qint64(0) << 0.0 << "refused";
    }

    void apply()
    {
        QFETCH(QString, answer);
        QFETCH(QString, promoError);
        QFETCH(qint64, discount);
        QFETCH(qint64, subtotal);
        QFETCH(double, total);
        QFETCH(QString, outcome);

        PromoRig rig;
        // Only a null column means that there is no promo error; any other text is passed on as
        // one, whatever it says.
        EstimatedFee offered = fee(total, promoError.isNull() ? std::nullopt : std::optional<QString>(promoError));
        offered.discount = discount;
        offered.subtotalPrice = subtotal;
        // A "car" entry stands before the "bike" one, so the cubit has to find the entry by
        // service id and cannot just take the first.
        if (answer == QLatin1String("entry"))
            rig.estimate->succeed(
                {feeEntry(QStringLiteral("car"), 1), EstimatedFeeData{QStringLiteral("bike"), offered, std::nullopt}});
        else if (answer == QLatin1String("other service"))
            rig.estimate->succeed({EstimatedFeeData{QStringLiteral("car"), offered, std::nullopt}});
        else if (answer == QLatin1String("entry error"))
            rig.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), offered,
                                                    HttpError{QStringLiteral("t"), QStringLiteral("d")}}});
        else if (answer == QLatin1String("no fee"))
            rig.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), std::nullopt, std::nullopt}});
        else if (answer == QLatin1String("failure"))
            rig.estimate->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        else
            rig.estimate->fail();
        const std::shared_ptr<OrderInfo> order = readyOrder();

        QCoro::waitFor(rig.cubit.applyPromoCode(order, QStringLiteral("SAVE10")));

        // The loading pair frames every outcome, failures included; a row without an outcome ends
        // with it.
        QStringList expected{QStringLiteral("loading on"), QStringLiteral("loading off")};
        if (!outcome.isEmpty())
            expected.append(outcome);
        QCOMPARE(rig.log, expected);
        // The code was tried on the given copy and stays on it, accepted or not.
        QCOMPARE(order->promoCode, std::optional<QString>(QStringLiteral("SAVE10")));
        // The estimate was asked for an order that already carried the code.
        QCOMPARE(rig.estimate->asks.at(0).promoCode, std::optional<QString>(QStringLiteral("SAVE10")));
        if (outcome == QLatin1String("accepted")) {
            const auto accepted = std::get<ApplyPromoCodeSuccess>(rig.cubit.state());
            // Pointers are compared: the accepted order is the given one, changed in place, and
            // its estimate is now the offered fee.
            QCOMPARE(accepted.orderInfo, order);
            QCOMPARE(*order->estimatedFee, offered);
        } else {
            // The 25000 comes from readyOrder. In the row where subtotal equals total the offer
            // was 30000, so there a replaced estimate would show.
            QCOMPARE(order->estimatedFee->totalPrice, 25000.0); // the earlier estimate stays
        }
    }
};

QTEST_GUILESS_MAIN(TestPromoCodeCubit)
#include "test_promo_code_cubit.moc"
