// The two preferences over the application's QSettings, in a temporary location.

#include "data/datasources/local/shared_preferences_wrapper.h"
#include "data/datasources/local/store/store_error.h"

#include "store_outcome.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace corvela;
using corvela::test::settle;

class SharedPreferencesWrapperTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("corvela-test"));
        QCoreApplication::setApplicationName(QStringLiteral("preferences"));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->path());
    }

    void freshInstallationDefaults()
    {
        const SharedPreferencesWrapper prefs;
        QCOMPARE(*settle(prefs.getLastPaymentMethod()).value, std::optional<QString>());
        QCOMPARE(*settle(prefs.getSpecialRequestTooltipSeen()).value, qint64(1));
    }

    void tooltipCountGrowsByOneAndPersists()
    {
        {
            SharedPreferencesWrapper prefs;
            for (int i = 0; i < 10; ++i)
                QVERIFY(settle(prefs.increaseSpecialRequestTooltipSeen()).ok());
        }
        const SharedPreferencesWrapper later;
        QCOMPARE(*settle(later.getSpecialRequestTooltipSeen()).value, qint64(11));
        QCOMPARE(QSettings().value(QStringLiteral("key_special_request_tooltip_seen")).toLongLong(), 11);
    }

    void lastPaymentMethodIsReplaced()
    {
        SharedPreferencesWrapper prefs;
        QVERIFY(settle(prefs.setLastPaymentMethod(QStringLiteral("CASH"))).ok());
        QVERIFY(settle(prefs.setLastPaymentMethod(QStringLiteral("WALLET"))).ok());
        const SharedPreferencesWrapper later;
        QCOMPARE(*settle(later.getLastPaymentMethod()).value, std::optional(QStringLiteral("WALLET")));
    }

    void valueOfAnotherTypeFailsTheRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("readable");
        const QString payment = QStringLiteral("key_last_payment_method");
        const QString tooltip = QStringLiteral("key_special_request_tooltip_seen");
        QTest::newRow("count stored as a word") << tooltip << QVariant(QStringLiteral("often")) << false;
        QTest::newRow("count stored as a fraction") << tooltip << QVariant(2.5) << false;
        QTest::newRow("count stored as a boolean") << tooltip << QVariant(true) << false;
        // Text-file backends keep no types: an integer comes back as its digits.
        QTest::newRow("count stored as digits") << tooltip << QVariant(QStringLiteral("7")) << true;
        QTest::newRow("method stored as a list") << payment << QVariant(QStringList{"CASH", "CARD"}) << false;
        QTest::newRow("method stored as an integer") << payment << QVariant(5) << false;
    }
    void valueOfAnotherTypeFailsTheRead()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, readable);
        QSettings().setValue(key, stored);
        SharedPreferencesWrapper prefs;
        if (key == QLatin1String("key_last_payment_method")) {
            const auto read = settle(prefs.getLastPaymentMethod());
            QCOMPARE(read.ok(), readable);
            QVERIFY2(read.error.contains(key), qPrintable(read.error));
        } else {
            const auto read = settle(prefs.getSpecialRequestTooltipSeen());
            QCOMPARE(read.ok(), readable);
            if (readable)
                QCOMPARE(*read.value, qint64(7));
            else
                QVERIFY2(read.error.contains(key), qPrintable(read.error));
            // Increasing reads the same way, so it fails too and stores nothing.
            QCOMPARE(settle(prefs.increaseSpecialRequestTooltipSeen()).ok(), readable);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(SharedPreferencesWrapperTest)
#include "test_shared_preferences_wrapper.moc"
