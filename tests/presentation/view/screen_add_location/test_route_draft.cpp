// The route being edited: one table of where the stops and the focus go for every change the
// route editor makes (a route handed in, a focus, a chosen stop, clear, add, remove, swap), and
// the row kinds, the highest empty slot and the finished route.
// A route is written "A,_,C@1": the stops' names, _ for an empty slot, @ the focused slot.

#include "presentation/view/screen_add_location/route_draft.h"

#include <QTest>

using namespace corvela;

namespace {

// The plain name becomes the short address, which textOf reads back. The coordinates are the same
// for every stop, so they cannot show which stop landed where.
RouteStop stop(const QString &name)
{
    return RouteStop(name + QStringLiteral(", District 1"), 10.77, 106.70, name);
}

RouteDraft::Slots slotsOf(const QString &names)
{
    // An empty slot has to be written as "_", because empty parts are skipped: "A,_" gives two
    // slots, the second without a stop, while "" gives no slots at all.
    RouteDraft::Slots slots;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        slots.append(name == QLatin1String("_") ? std::nullopt : std::optional(stop(name)));
    return slots;
}

// "A,_,C@1" as a draft made the way the editor opens with a route and an index.
RouteDraft draftOf(const QString &text)
{
    // Without an "@" the draft gets no index and picks its own focus. The index is passed on
    // unchecked, so "A,B@5" really hands in 5 and tests how the draft limits it.
    const QStringList parts = text.split(QLatin1Char('@'));
    return RouteDraft(slotsOf(parts.at(0)), parts.size() > 1 ? std::optional(parts.at(1).toInt()) : std::nullopt);
}

// The reverse of draftOf, except that the focus is always written. Comparing this one text checks
// the stops, their order, the number of slots and the focus together.
QString textOf(const RouteDraft &draft)
{
    QStringList names;
    for (const auto &s : draft.slots())
        names.append(s ? s->shortAddress : QStringLiteral("_"));
    return names.join(QLatin1Char(',')) + QLatin1Char('@') + QString::number(draft.focused());
}

// One change: "take 2 X", "put 0 X", "focus 0", "clear 1", "add", "remove", "swap".
void apply(RouteDraft &draft, const QString &change)
{
    // Words are split at single spaces, so a stop name in a change must be one word. Results of
    // the calls are ignored on purpose: a change the draft refuses shows up as an unchanged route
    // in the expected text.
    const QStringList w = change.split(QLatin1Char(' '));
    const QString &verb = w.at(0);
    if (verb == QLatin1String("take"))
        draft.take(w.at(1).toInt(), stop(w.at(2)));
    else if (verb == QLatin1String("put"))
        draft.put(w.at(1).toInt(), stop(w.at(2)));
    else if (verb == QLatin1String("focus"))
        draft.focus(w.at(1).toInt());
    else if (verb == QLatin1String("clear"))
        draft.clear(w.at(1).toInt());
    else if (verb == QLatin1String("add"))
        draft.add();
    else if (verb == QLatin1String("remove"))
        draft.remove();
    else if (verb == QLatin1String("swap"))
        draft.swap();
    else
        QFAIL(qPrintable(QStringLiteral("unknown change ") + change));
}

} // namespace

class RouteDraftTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row starts a draft, applies its changes in order and gives the final text. An empty
    // start stands for a draft made without arguments, and an empty list of changes checks the
    // opening alone.
    void stopsAndFocus_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("expected");

        // Opening.
        QTest::newRow("a new route: two empty slots, the drop-off focused") << "" << QStringList() << "_,_@1";
        QTest::newRow("a handed route is cut to three stops") << "A,B,C,D@2" << QStringList() << "A,B,C@2";
        // A route never has fewer than two slots, pickup and drop-off, so the missing one is added
        // empty and the given focus is kept.
        QTest::newRow("a single stop gets an empty drop-off") << "A@0" << QStringList() << "A,_@0";
        QTest::newRow("an index past the route focuses its last slot") << "A,B@5" << QStringList() << "A,B@1";
        // put only fills the slot. Here the focus stays on 1 although slot 0 is empty, whereas
        // take on the same route, in the table below, moves it to 0.
        QTest::newRow("a stop handed in goes into the focused slot") << "_,_@1" << QStringList{"put 1 X"} << "_,X@1";
        QTest::newRow("the found location fills the pickup, the focus stays")
            << "_,_@1" << QStringList{"put 0 Here"} << "Here,_@1";

        // Focus.
        QTest::newRow("focusing the pickup") << "A,B@1" << QStringList{"focus 0"} << "A,B@0";
        QTest::newRow("focusing a slot that is not there") << "A,B@1" << QStringList{"focus 2"} << "A,B@1";

        // A chosen stop: the focus moves to the highest empty slot, if any.
        QTest::newRow("a drop-off chosen, the pickup still empty") << "_,_@1" << QStringList{"take 1 X"} << "_,X@0";
        QTest::newRow("the second stop chosen moves the focus up to the first")
            << "A,_,_@2" << QStringList{"take 2 X"} << "A,_,X@1";
        // After the choice slots 1 and 2 are both empty, and the higher one wins, so the focus
        // jumps over slot 1.
        QTest::newRow("a pickup chosen with [A, empty, empty] focuses slot 2, not slot 1")
            << "A,_,_@0" << QStringList{"take 0 X"} << "X,_,_@2";
        QTest::newRow("the last empty slot chosen: the focus stays") << "A,_@1" << QStringList{"take 1 X"} << "A,X@1";
        QTest::newRow("a filled slot chosen again: the focus stays") << "A,B@0" << QStringList{"take 0 X"} << "X,B@0";

        // Clear, add, remove, swap.
        QTest::newRow("clearing empties the slot, the focus stays") << "A,B@1" << QStringList{"clear 1"} << "A,_@1";
        QTest::newRow("add appends an empty stop, the focus stays") << "A,B@1" << QStringList{"add"} << "A,B,_@1";
        // The first add makes three slots, the maximum; the second leaves the route as it is.
        QTest::newRow("never a fourth stop") << "A,B@1" << QStringList{"add", "add"} << "A,B,_@1";
        // The stop removed is the one in slot 1, whichever slot has the focus: B goes, C moves
        // from slot 2 to slot 1, and the focus ends on 1.
        QTest::newRow("remove moves the second stop up and focuses it")
            << "A,B,C@2" << QStringList{"remove"} << "A,C@1";
        QTest::newRow("remove with the pickup focused focuses the first stop")
            << "A,B,C@0" << QStringList{"remove"} << "A,C@1";
        QTest::newRow("nothing to remove in a two-stop route") << "A,B@0" << QStringList{"remove"} << "A,B@0";
        // Swap exchanges slots 1 and 2 and never touches the pickup. The focus follows its stop: B
        // moves from 1 to 2, and the focus with it.
        QTest::newRow("swap: a focus on the first stop goes with it") << "A,B,C@1" << QStringList{"swap"} << "A,C,B@2";
        QTest::newRow("swap: a focus on the second stop goes with it") << "A,B,C@2" << QStringList{"swap"} << "A,C,B@1";
        QTest::newRow("swap twice: back as it was") << "A,B,_@2" << QStringList{"swap", "swap"} << "A,B,_@2";
        QTest::newRow("swap leaves a focused pickup") << "A,B,C@0" << QStringList{"swap"} << "A,C,B@0";
        QTest::newRow("nothing to swap in a two-stop route") << "A,B@1" << QStringList{"swap"} << "A,B@1";
        // Step by step: add gives "A,_,_@1", focus 2 gives "A,_,_@2", take 2 X gives "A,_,X@1"
        // because slot 1 is now the highest empty one, and remove drops that slot, leaving
        // "A,X@1".
        QTest::newRow("add, choose the new stop, then remove the empty first")
            << "A,_@1" << QStringList{"add", "focus 2", "take 2 X", "remove"} << "A,X@1";
    }
    void stopsAndFocus()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, changes);
        QFETCH(QString, expected);
        // The default constructor is a separate way in from the one with slots and an index, so an
        // empty start must not go through draftOf.
        RouteDraft draft = start.isEmpty() ? RouteDraft() : draftOf(start);
        for (const QString &change : changes)
            apply(draft, change);
        QCOMPARE(textOf(draft), expected);
    }

    void kindsEmptySlotsAndTheFinishedRoute()
    {
        RouteDraft draft = draftOf(QStringLiteral("A,_@1"));
        QCOMPARE(draft.kindOf(0), SearchViewType::Pickup);
        QCOMPARE(draft.kindOf(1), SearchViewType::DropOff);
        // The expected value is wrapped in an optional because a full route has no such slot and
        // gives nullopt, as checked below.
        QCOMPARE(draft.highestEmptySlot(), std::optional(1));
        // A route with an empty slot is not finished, so complete() gives nothing.
        QVERIFY(!draft.complete());

        QVERIFY(draft.add());
        // The kind depends on the number of slots as well as the position: slot 1 is the plain
        // drop-off in a two-slot route and becomes the first of two once a third exists.
        QCOMPARE(draft.kindOf(1), SearchViewType::FirstDropOff);
        QCOMPARE(draft.kindOf(2), SearchViewType::SecondDropOff);
        QCOMPARE(draft.highestEmptySlot(), std::optional(2));

        draft.take(1, stop(QStringLiteral("B")));
        draft.take(2, stop(QStringLiteral("C")));
        QCOMPARE(draft.highestEmptySlot(), std::nullopt);
        const auto stops = draft.complete();
        // Checked before the optional is dereferenced below. The finished route holds plain stops
        // in slot order, so the last one chosen for slot 2 is at index 2.
        QVERIFY(stops);
        QCOMPARE(stops->size(), 3);
        QCOMPARE(stops->at(2).shortAddress, QStringLiteral("C"));
    }
};

QTEST_MAIN(RouteDraftTest)
#include "test_route_draft.moc"
