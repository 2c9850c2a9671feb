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
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counts(&model, &RecordListModelBase::countChanged);

        model.reset({place(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong")),
                     place(QStringLiteral("Work"), QStringLiteral("3 Pasteur"))});
        model.insert(0, place(QStringLiteral("Gym"), QStringLiteral("8 Nguyen Hue")));
        model.insert(99, place(QStringLiteral("Park"), QStringLiteral("Tao Dan"))); // past the end: last
        QCOMPARE(namesOf(model), QStringList({"Gym", "Home", "Work", "Park"}));
        QCOMPARE(model.count(), 4);
        QCOMPARE(counts.size(), 3);

        // Same size again: the rows change, the count does not.
        model.reset({place(QStringLiteral("A"), {}), place(QStringLiteral("B"), {}), place(QStringLiteral("C"), {}),
                     place(QStringLiteral("D"), {})});
        QCOMPARE(counts.size(), 3);
        QCOMPARE(namesOf(model), QStringList({"A", "B", "C", "D"}));
        model.reset({});
        QCOMPARE(model.count(), 0);
        QCOMPARE(counts.size(), 4);
    }

    // An update keeps the rows that stay: only changed rows are reported, and rows come and go at
    // the end (a view's delegates, and the keyboard focus in them, survive).
    void updateChangesRowsInPlace()
    {
        SavePlaceListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.reset({place(QStringLiteral("A"), {}), place(QStringLiteral("B"), {})});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.update({place(QStringLiteral("A"), {}), place(QStringLiteral("X"), {}), place(QStringLiteral("C"), {})});
        QCOMPARE(namesOf(model), QStringList({"A", "X", "C"}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(inserted.size(), 1);

        model.update({place(QStringLiteral("A"), {}), place(QStringLiteral("X"), {})});
        QCOMPARE(namesOf(model), QStringList({"A", "X"}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.count(), 2);
        QCOMPARE(resets.size(), 0);
    }

    void rolesReadTheRecord()
    {
        SavePlaceListModel model;
        model.reset({place(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong"))});
        const auto roles = model.roleNames();
        QCOMPARE(QSet<QByteArray>(roles.cbegin(), roles.cend()), QSet<QByteArray>({"name", "address"}));
        QCOMPARE(model.data(model.index(0), roles.key("address")).toString(), QStringLiteral("12 Ly Tu Trong"));
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(model.index(1), roles.key("name")).isValid());
    }
};

QTEST_MAIN(RecordListModelTest)
#include "test_record_list_model.moc"
