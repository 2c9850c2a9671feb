// Record lists as views see them: rows and roles after a reset and an insert, checked by Qt's
// model tester, and the count views bind to.

#include "presentation/widget/save_place_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace corvela;

namespace {

SavePlace place(const QString &name, const QString &address)
{
    SavePlace p;
    p.name = name;
    p.address = address;
    return p;
}

// Looks the role number up by name, so the test does not rest on the model's enum values. A
// missing name would give 0, which is Qt::DisplayRole, and every entry would then read as an empty
// string.
QStringList namesOf(const QAbstractItemModel &model)
{
    const int role = model.roleNames().key("name");
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row, 0), role).toString());
    return out;
}

} // namespace

class RecordListModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsFollowResetsAndInserts()
    {
        SavePlaceListModel model;
        // Attached before the first change, because the tester checks the model's signals as they
        // arrive. In QtTest mode a broken model rule fails the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counts(&model, &RecordListModelBase::countChanged);

        model.reset({place(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong")),
                     place(QStringLiteral("Work"), QStringLiteral("3 Pasteur"))});
        model.insert(0, place(QStringLiteral("Gym"), QStringLiteral("8 Nguyen Hue")));
        model.insert(99, place(QStringLiteral("Park"), QStringLiteral("Tao Dan"))); // past the end: last
        QCOMPARE(namesOf(model), QStringList({"Gym", "Home", "Work", "Park"}));
        QCOMPARE(model.count(), 4);
        // One signal per change of size: 0 to 2 by the reset, then 3, then 4.
        QCOMPARE(counts.size(), 3);

        // Same size again: the rows change, the count does not.
        model.reset({place(QStringLiteral("A"), {}), place(QStringLiteral("B"), {}), place(QStringLiteral("C"), {}),
                     place(QStringLiteral("D"), {})});
        QCOMPARE(counts.size(), 3);
        QCOMPARE(namesOf(model), QStringList({"A", "B", "C", "D"}));
        model.reset({});
        QCOMPARE(model.count(), 0);
        // Going from 4 rows to 0 is a change of count again, hence the fourth signal.
        QCOMPARE(counts.size(), 4);
    }

    void rolesReadTheRecord()
    {
        SavePlaceListModel model;
        model.reset({place(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong"))});
        const auto roles = model.roleNames();
        // Compared as sets because a hash has no fixed order. An extra role fails as surely as a
        // missing one.
        QCOMPARE(QSet<QByteArray>(roles.cbegin(), roles.cend()), QSet<QByteArray>({"name", "address"}));
        QCOMPARE(model.data(model.index(0), roles.key("address")).toString(), QStringLiteral("12 Ly Tu Trong"));
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        // Row 1 does not exist in a list of one, and reading it must give an invalid value.
        QVERIFY(!model.data(model.index(1), roles.key("name")).isValid());
    }
};

QTEST_MAIN(RecordListModelTest)
#include "test_record_list_model.moc"
