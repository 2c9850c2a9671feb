// The ride chooser: its rows filled in as the one estimate and the arrival times answer, a service
// the back end refused for this ride shown with its reason and never chosen, a failed estimate
// said once, and the choice handed over only after the sheet has closed.

#include "presentation/view/service_chooser_bottom_sheet/service_chooser_bottom_sheet.h"
#include "support/screen_rig.h"

#include <QCoroTimer>
#include <QTest>

using namespace corvela;
using namespace std::chrono_literals;

namespace {

// Opens the chooser with fake price and arrival sources and compares its rows before and after the
// answers come. show() wires the sources and the choice callback to a Seen, which records what was
// asked and what was handed over, while shown() takes a snapshot of the rows. The estimate answers
// after 30 ms and the arrival times after 10 ms, so a test can look at the waiting state first and
// then wait for pricing to turn false. Rows are addressed by their index in offered.
ServiceProvider service(const QString &id, const QString &name, std::optional<qint64> seats)
{
    ServiceProvider s;
    s.id = id;
    s.name = name;
    if (seats)
        s.vehicleInfo = VehicleInfo{seats};
    return s;
}

// The order matters, since tests pass row numbers to choose(): 0 is the bike, 1 the car, 2 the
// van. The van has no seat count.
const QList<ServiceProvider> offered{service("bike", "Bike", 1), service("car", "Car", 4),
                                     service("van", "Van", std::nullopt)};

// The subtotal appears on a row only if it differs from the total: 14,000 against 20,000 shows
// ₫20,000, while 30,000 against 30,000 shows nothing.
EstimatedFeeData priced(const QString &id, double total, qint64 subtotal)
{
    EstimatedFee fee;
    fee.currency = QStringLiteral("VND");
    fee.totalPrice = total;
    fee.subtotalPrice = subtotal;
    return EstimatedFeeData{id, fee, std::nullopt};
}

// A refusal has an error in place of a fee. The description may be missing, and the row then shows
// the title "Unavailable".
EstimatedFeeData refused(const QString &id, std::optional<QString> description)
{
    return EstimatedFeeData{id, std::nullopt, HttpError{QStringLiteral("Unavailable"), std::move(description)}};
}

// Both parameters are taken by value because the coroutine outlives the call; references to the
// caller's temporaries would dangle after the pause.
template<typename T> QCoro::Task<DataState<T>> later(DataState<T> answer, std::chrono::milliseconds delay)
{
    auto pausing = QCoro::sleepFor(delay);
    co_await pausing;
    co_return answer;
}

// What the sheet asked and handed over.
struct Seen
{
    // Counts calls, to prove that one estimate serves every row.
    int estimates = 0;
    QStringList arrivalsAsked;
    // Stays unset until the sheet hands over a choice, which tells "nothing chosen" from an empty
    // id.
    std::optional<QString> chosen;
    QStringList stackThen;
};

// Parallel lists with one entry per row, so that a whole column can be compared at once.
struct Shown
{
    QStringList fees, subtotals, etas, errors;
    QList<bool> pricing, selectable, selected;
};

// The result is a copy that does not follow later answers; take a new one after waiting.
Shown shown(ServiceChooserWidget &sheet)
{
    Shown out;
    for (const ServiceChoiceRow &row : sheet.services()->records()) {
        out.fees.append(row.feeText);
        out.subtotals.append(row.subtotalText);
        out.etas.append(row.etaText);
        out.errors.append(row.errorText);
        out.pricing.append(row.pricing);
        out.selectable.append(row.selectable());
        out.selected.append(row.selected);
    }
    return out;
}

} // namespace

class ServiceChooserSheetTest : public QObject
{
    Q_OBJECT

    ServiceChooserWidget *show(test::ScreenRig &rig, Seen &seen, DataState<QList<EstimatedFeeData>> prices)
    {
        ServiceChooserWidget::Sources sources;
        // prices is captured by value, as the source is called through the sheet and must not
        // depend on this function's parameter.
        sources.estimate = [&seen, prices] {
            ++seen.estimates;
            return later(prices, 30ms);
        };
        sources.arrivalOf = [&seen](QString id) {
            seen.arrivalsAsked.append(id);
            // Only the car gets an arrival time. For the van the request fails, and its text
            // simply stays empty.
            return later(id == QLatin1String("car") ? DataState<Eta>::success(Eta{5}) : DataState<Eta>::failed(), 10ms);
        };
        // The bike starts out selected with a known arrival of 3 minutes, which is why no arrival
        // time is asked for it.
        return ServiceChooserBottomSheet::show(rig.shell().context(), offered, QStringLiteral("bike"), 3.0,
                                               std::move(sources), [&](const QString &id) {
                                                   seen.chosen = id;
                                                   // Read inside the callback, so it shows whether the
                                                   // sheet had already gone when the choice was handed
                                                   // over.
                                                   seen.stackThen = rig.names();
                                               });
    }

private Q_SLOTS:
    void rowsFillInAsTheAnswersCome()
    {
        test::ScreenRig rig;
        Seen seen;
        ServiceChooserWidget *sheet =
            show(rig, seen,
                 DataState<QList<EstimatedFeeData>>::success(
                     {priced("bike", 14000, 20000), priced("car", 30000, 30000), refused("van", "Not on this road")}));
        QCOMPARE(rig.names(), QStringList({"/", "sheet/service-chooser"}));
        // At once: the services, their seats, the known arrival time; every price on its way.
        Shown now = shown(*sheet);
        QCOMPARE(now.pricing, QList<bool>({true, true, true}));
        QCOMPARE(now.etas, QStringList({"Driver arrives in about 3 min", "", ""}));
        QCOMPARE(now.selected, QList<bool>({true, false, false}));
        QCOMPARE(sheet->services()->at(0).seatsText, QStringLiteral("1 seat"));
        // Without a seat count the text is empty rather than "0 seats".
        QCOMPARE(sheet->services()->at(2).seatsText, QString());
        // One estimate for all, and the arrival times not yet known.
        QCOMPARE(seen.estimates, 1);
        QCOMPARE(seen.arrivalsAsked, QStringList({"car", "van"}));

        // The arrival times, due after 10 ms, are expected to be in by the time the 30 ms estimate
        // ends the pricing state.
        QTRY_COMPARE(shown(*sheet).pricing, QList<bool>({false, false, false}));
        now = shown(*sheet);
        QCOMPARE(now.fees, QStringList({"₫14,000", "₫30,000", ""}));
        QCOMPARE(now.subtotals, QStringList({"₫20,000", "", ""}));
        QCOMPARE(now.errors, QStringList({"", "", "Not on this road"}));
        QCOMPARE(now.selectable, QList<bool>({true, true, false}));
        QCOMPARE(now.etas, QStringList({"Driver arrives in about 3 min", "Driver arrives in about 5 min", ""}));
    }

    void aRefusalWithoutTextStillSaysWhy()
    {
        test::ScreenRig rig;
        Seen seen;
        ServiceChooserWidget *sheet = show(
            rig, seen, DataState<QList<EstimatedFeeData>>::success({priced("bike", 14000, 14000), refused("car", {})}));
        // The title stands in for a missing description; the van, absent from the answer, has no price.
        QTRY_COMPARE(shown(*sheet).errors, QStringList({"", "Unavailable", ""}));
        // Being left out of the answer is not a refusal: the van has neither price nor error and
        // can still be chosen.
        QCOMPARE(shown(*sheet).selectable, QList<bool>({true, false, true}));
    }

    void aFailedEstimateIsSaidOnceAndChoosingStillWorks()
    {
        test::ScreenRig rig;
        Seen seen;
        ServiceChooserWidget *sheet =
            show(rig, seen, DataState<QList<EstimatedFeeData>>::failed(std::make_shared<PlainError>("No network")));
        QTRY_COMPARE(shown(*sheet).pricing, QList<bool>({false, false, false}));
        QVERIFY(rig.toasts().current());
        // The toast carries the general message, not the error's own "No network".
        QCOMPARE(rig.toasts().current()->message, QStringLiteral("Something went wrong. Please try again."));
        // Nothing is queued behind it, so three rows without a price do not lead to three toasts.
        QCOMPARE(rig.toasts().pending(), 0);
        // A failed estimate refuses no service, so each row can still be chosen without a price.
        QCOMPARE(shown(*sheet).selectable, QList<bool>({true, true, true}));
        sheet->choose(1);
        QCOMPARE(seen.chosen, std::optional<QString>(QStringLiteral("car")));
    }

    void theChoiceIsHandedOverAfterClosing()
    {
        test::ScreenRig rig;
        Seen seen;
        ServiceChooserWidget *sheet = show(
            rig, seen,
            DataState<QList<EstimatedFeeData>>::success({priced("bike", 14000, 14000), refused("van", QString("No"))}));
        // The last row is the van. Its refusal has to be in before choose(2), since a row still
        // being priced has no error yet.
        QTRY_COMPARE(shown(*sheet).pricing.last(), false);
        sheet->choose(2); // refused for this ride
        sheet->choose(7); // no such row
        // Neither call may hand anything over or close the sheet, which must still be open for the
        // valid choice below.
        QCOMPARE(seen.chosen, std::nullopt);
        QCOMPARE(rig.names(), QStringList({"/", "sheet/service-chooser"}));
        sheet->choose(1);
        QCOMPARE(seen.chosen, std::optional<QString>(QStringLiteral("car")));
        QCOMPARE(seen.stackThen, QStringList({"/"}));
    }

    void closingAnyOtherWayChoosesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("tap outside") << 0;
        QTest::newRow("back action") << 1;
        QTest::newRow("dragged down") << 2;
    }

    // The three ways go through different entry points: the route, the navigator and the sheet
    // itself.
    void closingAnyOtherWayChoosesNothing()
    {
        QFETCH(int, how);
        test::ScreenRig rig;
        Seen seen;
        ServiceChooserWidget *sheet = show(rig, seen, DataState<QList<EstimatedFeeData>>::success({}));
        if (how == 0)
            rig.navigator().top()->tapOutside();
        else if (how == 1)
            QVERIFY(rig.navigator().handleBack());
        else
            sheet->dismiss();
        QCOMPARE(rig.names(), QStringList({"/"}));
        // Answers arriving after the sheet closed touch nothing.
        QTest::qWait(60);
        QCOMPARE(seen.chosen, std::nullopt);
    }
};

QTEST_MAIN(ServiceChooserSheetTest)
#include "test_service_chooser_sheet.moc"
