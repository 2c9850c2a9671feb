// A write reported done survives the process being killed: a child process (this program
// started with --write-until-killed) saves stops and pending orders and acknowledges each one
// once its task has completed; it is killed with SIGKILL mid-stream and its store reopened.

#include "data/datasources/local/app_database.h"

#include "store_outcome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>

using namespace corvela;
using corvela::test::settle;

namespace {

constexpr auto childFlag = "--write-until-killed";

RouteStop stopNumber(int i)
{
    return RouteStop(QStringLiteral("Stop %1, Street").arg(i), 10 + i * 1e-4, 106 + i * 1e-4,
                     QStringLiteral("Stop %1").arg(i));
}

// The child: writes forever, printing "<i>\n" after stop i and pending order i are committed.
int writeUntilKilled(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AppDatabase db(QString::fromLocal8Bit(argv[2]));
    if (!settle(db.initDb()).ok())
        return 2;
    for (int i = 0;; ++i) {
        db.orderDao().deleteAllPendingOrder(); // not awaited: the save after it is still performed after it
        PendingOrder order;
        order.serviceName = QStringLiteral("order");
        order.routeStops = {stopNumber(i)};
        order.createdAt = i;
        auto saved = db.orderDao().savePendingOrder(order);
        if (!settle(db.autoCompleteDao().setRouteStop(stopNumber(i))).ok() || !settle(std::move(saved)).ok())
            return 3;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

QString integrityOf(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            while (sqlite3_step(check) == SQLITE_ROW)
                result += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

class StoreDurabilityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void acknowledgedWritesSurviveSigkill()
    {
        QTemporaryDir dir;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(childFlag), dir.path()});
        QVERIFY(child.waitForStarted());

        int lastAck = -1;
        QByteArray pending;
        auto readAcks = [&] {
            pending += child.readAllStandardOutput();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                lastAck = pending.left(end).toInt();
                pending.remove(0, end + 1);
            }
        };
        QElapsedTimer waited;
        waited.start();
        while (lastAck < 150 && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            readAcks();
        }
        QVERIFY2(lastAck >= 150, qPrintable(QStringLiteral("child acknowledged only %1 writes").arg(lastAck + 1)));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        readAcks(); // acknowledgements already in the pipe count too
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(integrityOf(dir.filePath(QLatin1String(RecordStore::fileName))), QStringLiteral("ok"));
        AppDatabase db(dir.path());
        QVERIFY(settle(db.initDb()).ok());
        const auto stops = settle(db.autoCompleteDao().getRouteStops());
        QVERIFY(stops.ok());
        QVERIFY(stops.value->size() > lastAck);
        for (int i = 0; i <= lastAck; ++i)
            QCOMPARE(stops.value->at(i).shortAddress, stopNumber(i).shortAddress);
        const auto orders = settle(db.orderDao().getPendingOrderList());
        QVERIFY(orders.ok());
        // The deletion asked after the last acknowledged save may have been committed alone.
        QVERIFY(orders.value->size() <= 1);
        if (!orders.value->isEmpty())
            QVERIFY(orders.value->first().createdAt >= lastAck);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], childFlag) == 0)
        return writeUntilKilled(argc, argv);
    QCoreApplication app(argc, argv);
    StoreDurabilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_durability.moc"
