// The two preferences, in a temporary location. What one run stores is stored by a child process
// (this program started with --store) and read back by the test: a later run reads the file
// alone, with nothing of the writer's left in memory.

#include "data/datasources/local/shared_preferences_wrapper.h"
#include "data/datasources/local/store/store_error.h"

#include "store_outcome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

using namespace corvela;
using corvela::test::settle;

namespace {

constexpr auto childFlag = "--store";
const QString payment = QStringLiteral("key_last_payment_method");
const QString tooltip = QStringLiteral("key_special_request_tooltip_seen");

void useFolder(const QString &dir)
{
    QCoreApplication::setOrganizationName(QStringLiteral("corvela-test"));
    QCoreApplication::setApplicationName(QStringLiteral("preferences"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

// The child: `--store <dir> <what> <key> <value>` stores under `key` through the wrapper ("text":
// as the last payment method; "count": `value` increases of the tooltip count) or, for kinds the
// wrapper never writes, straight into its store ("float", "bool", "list").
int storeInChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    useFolder(QString::fromLocal8Bit(argv[2]));
    const QByteArray what = argv[3];
    const QString key = QString::fromLocal8Bit(argv[4]);
    const QString value = QString::fromLocal8Bit(argv[5]);
    if (what == "text")
        return settle(SharedPreferencesWrapper(key, QStringLiteral("unused")).setLastPaymentMethod(value)).ok() ? 0 : 3;
    if (what == "count") {
        SharedPreferencesWrapper prefs(QStringLiteral("unused"), key);
        for (int i = 0; i < value.toInt(); ++i)
            if (!settle(prefs.increaseSpecialRequestTooltipSeen()).ok())
                return 3;
        return 0;
    }
    const std::unique_ptr<QSettings> store = SharedPreferencesWrapper::openStore();
    if (what == "float")
        store->setValue(key, value.toDouble());
    else if (what == "bool")
        store->setValue(key, value == QLatin1String("true"));
    else if (what == "list")
        store->setValue(key, value.split(QLatin1Char(',')));
    else
        return 2;
    store->sync();
    return store->status() == QSettings::NoError ? 0 : 3;
}

} // namespace

class SharedPreferencesWrapperTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A fresh folder each time, so nothing read before is in this process's memory.
        m_dir = std::make_unique<QTemporaryDir>();
        useFolder(m_dir->path());
    }

    void freshInstallationDefaults()
    {
        const SharedPreferencesWrapper prefs;
        QCOMPARE(*settle(prefs.getLastPaymentMethod()).value, std::optional<QString>());
        QCOMPARE(*settle(prefs.getSpecialRequestTooltipSeen()).value, qint64(1));
    }

    void tooltipCountGrowsByOneAndPersists()
    {
        QVERIFY(storeInEarlierRun("count", tooltip, QStringLiteral("10")));
        SharedPreferencesWrapper later;
        QCOMPARE(*settle(later.getSpecialRequestTooltipSeen()).value, qint64(11));
        QCOMPARE(SharedPreferencesWrapper::openStore()->value(tooltip), QVariant(qint64(11)));
        // Within one run too.
        QVERIFY(settle(later.increaseSpecialRequestTooltipSeen()).ok());
        QCOMPARE(*settle(later.getSpecialRequestTooltipSeen()).value, qint64(12));
    }

    void lastPaymentMethodIsReplaced()
    {
        QVERIFY(storeInEarlierRun("text", payment, QStringLiteral("CASH")));
        QVERIFY(storeInEarlierRun("text", payment, QStringLiteral("WALLET")));
        const SharedPreferencesWrapper later;
        QCOMPARE(*settle(later.getLastPaymentMethod()).value, std::optional(QStringLiteral("WALLET")));
    }

    // The file keeps each value's type, so a later run refuses what is not of the key's type.
    void valueOfAnotherTypeFailsTheRead_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("count stored as a word") << QByteArray("text") << tooltip << "often";
        QTest::newRow("count stored as digits") << QByteArray("text") << tooltip << "7";
        QTest::newRow("count stored as a fraction") << QByteArray("float") << tooltip << "2.5";
        QTest::newRow("count stored as a boolean") << QByteArray("bool") << tooltip << "true";
        QTest::newRow("method stored as an integer") << QByteArray("count") << payment << "4";
        QTest::newRow("method stored as a list") << QByteArray("list") << payment << "CASH,CARD";
        QTest::newRow("method stored as a boolean") << QByteArray("bool") << payment << "false";
    }
    void valueOfAnotherTypeFailsTheRead()
    {
        QFETCH(QByteArray, what);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QVERIFY(storeInEarlierRun(what, key, stored));
        SharedPreferencesWrapper prefs;
        if (key == payment) {
            const auto read = settle(prefs.getLastPaymentMethod());
            QVERIFY(!read.ok());
            QVERIFY2(read.error.contains(key), qPrintable(read.error));
        } else {
            const auto read = settle(prefs.getSpecialRequestTooltipSeen());
            QVERIFY(!read.ok());
            QVERIFY2(read.error.contains(key), qPrintable(read.error));
            // Increasing reads the same way, so it fails too and stores nothing.
            QVERIFY(!settle(prefs.increaseSpecialRequestTooltipSeen()).ok());
        }
    }

    void damagedFileFailsTheRead()
    {
        QVERIFY(storeInEarlierRun("text", payment, QStringLiteral("CASH")));
        const QString file = SharedPreferencesWrapper::openStore()->fileName();
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{\"key_last_payment_method\": \"CA");
        damaged.close();
        const auto read = settle(SharedPreferencesWrapper().getLastPaymentMethod());
        QVERIFY2(read.error.contains(QLatin1String("damaged")), qPrintable(read.error));
    }

private:
    // Stores as an earlier run of the module would, and ends that run.
    bool storeInEarlierRun(const QByteArray &what, const QString &key, const QString &value) const
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(childFlag), m_dir->path(), QString::fromLatin1(what), key, value});
        return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

int main(int argc, char **argv)
{
    if (argc == 6 && std::strcmp(argv[1], childFlag) == 0)
        return storeInChild(argc, argv);
    QCoreApplication app(argc, argv);
    SharedPreferencesWrapperTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shared_preferences_wrapper.moc"
