// The two preferences in the module's own file, in a temporary data folder: what a later launch
// (a new wrapper reading the file again) finds there.

#include "config/settings.h"
#include "data/datasources/local/shared_preferences_wrapper.h"
#include "data/datasources/local/store/store_error.h"

#include "store_outcome.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace corvela;
using corvela::test::settle;

namespace {
// JSON written with single quotes, for readable rows.
QByteArray json(const char *text)
{
    // Every apostrophe is turned into a double quote, so {'a': 5} becomes {"a": 5}. A row
    // therefore cannot hold an apostrophe inside one of its texts.
    return QByteArray(text).replace('\'', '"');
}
} // namespace

// The wrapper takes no argument, so the data folder reaches it only through the current Settings
// that init() installs. Each test then builds its wrappers itself, and a second wrapper stands for
// the later launch.
class SharedPreferencesWrapperTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so no test finds a
    // preferences file left by another.
    void init()
    {
        // The new folder is created before the assignment destroys the old one, which removes that
        // folder with its contents.
        m_dir = std::make_unique<QTemporaryDir>();
        Settings settings = Settings::load({});
        settings.dataDir = m_dir->path();
        Settings::setCurrent(settings);
    }

    void fileLivesInTheDataFolderWhateverTheProcessIsCalled()
    {
        // No organisation or application name: the file is the module's own.
        QCoreApplication::setOrganizationName({});
        QCoreApplication::setApplicationName({});
        SharedPreferencesWrapper prefs;
        QCOMPARE(prefs.fileName(), m_dir->filePath(QStringLiteral("preferences.json")));
        // The write comes before the existence check because the folder starts out empty.
        QVERIFY(settle(prefs.setLastPaymentMethod(QStringLiteral("CASH"))).ok());
        QVERIFY(QFile::exists(prefs.fileName()));
    }

    void freshInstallationDefaults()
    {
        const SharedPreferencesWrapper prefs;
        // Two layers are tested: the read itself succeeds although no file exists, and the value
        // it yields is an empty optional.
        QCOMPARE(*settle(prefs.getLastPaymentMethod()).value, std::optional<QString>());
        // The count starts at 1, not 0, and the sums in the tests below build on that.
        QCOMPARE(*settle(prefs.getSpecialRequestTooltipSeen()).value, qint64(1));
    }

    void tooltipCountGrowsByOneAndPersists()
    {
        {
            // This wrapper is gone before the next one is built, so the count read later has to
            // come from the file: 1 + 10 increases = 11.
            SharedPreferencesWrapper prefs;
            for (int i = 0; i < 10; ++i)
                QVERIFY(settle(prefs.increaseSpecialRequestTooltipSeen()).ok());
        }
        const SharedPreferencesWrapper later;
        QCOMPARE(*settle(later.getSpecialRequestTooltipSeen()).value, qint64(11));
        // The raw text is checked too, which pins the key, the single space after the colon and a
        // plain integer without quotes.
        QCOMPARE(QString::fromUtf8(readFile(later.fileName()))
                     .contains(QStringLiteral("\"key_special_request_tooltip_seen\": 11")),
                 true);
    }

    void lastPaymentMethodIsReplaced()
    {
        SharedPreferencesWrapper prefs;
        QVERIFY(settle(prefs.setLastPaymentMethod(QStringLiteral("CASH"))).ok());
        QVERIFY(settle(prefs.setLastPaymentMethod(QStringLiteral("WALLET"))).ok());
        QVERIFY(settle(prefs.increaseSpecialRequestTooltipSeen()).ok());
        // The first wrapper is still alive here, so a finished write must already be in the file
        // and cannot wait for the destructor.
        const SharedPreferencesWrapper later;
        QCOMPARE(*settle(later.getLastPaymentMethod()).value, std::optional(QStringLiteral("WALLET")));
        QCOMPARE(*settle(later.getSpecialRequestTooltipSeen()).value, qint64(2));
    }

    // What an earlier launch left in the file, read by a later one: the type stands as stored.
    void valueOfAnotherTypeFailsTheRead_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // The two flags are separate because a bad value under one key leaves the other readable:
        // a key missing from the file gives its default, not an error.
        QTest::addColumn<bool>("paymentReadable");
        QTest::addColumn<bool>("countReadable");
        QTest::newRow("count as a word") << json("{'key_special_request_tooltip_seen': 'often'}") << true << false;
        QTest::newRow("count as digits") << json("{'key_special_request_tooltip_seen': '7'}") << true << false;
        QTest::newRow("count as a fraction") << json("{'key_special_request_tooltip_seen': 2.5}") << true << false;
        QTest::newRow("count as a boolean") << json("{'key_special_request_tooltip_seen': true}") << true << false;
        QTest::newRow("count as an integer") << json("{'key_special_request_tooltip_seen': 7}") << true << true;
        QTest::newRow("method as a list") << json("{'key_last_payment_method': ['CASH']}") << false << true;
        QTest::newRow("method as an integer") << json("{'key_last_payment_method': 5}") << false << true;
        // A stored null differs from a missing key: the missing key reads as an empty optional,
        // null fails.
        QTest::newRow("method as null") << json("{'key_last_payment_method': null}") << false << true;
        // In this row and the next the document as a whole is unusable, so both reads fail.
        QTest::newRow("damaged file") << json("{'key_last_payment_method': 'CA") << false << false;
        QTest::newRow("not an object") << json("['CASH']") << false << false;
    }
    void valueOfAnotherTypeFailsTheRead()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, paymentReadable);
        QFETCH(bool, countReadable);
        // Built before the file is written, so its reads must look at the file when they are
        // called.
        const SharedPreferencesWrapper prefs;
        {
            QFile file(prefs.fileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stored);
        }
        const auto payment = settle(prefs.getLastPaymentMethod());
        QCOMPARE(payment.ok(), paymentReadable);
        if (!paymentReadable)
            QVERIFY2(payment.error.contains(QStringLiteral("preference")), qPrintable(payment.error));
        const auto count = settle(prefs.getSpecialRequestTooltipSeen());
        QCOMPARE(count.ok(), countReadable);
        if (!countReadable)
            QVERIFY2(count.error.contains(QStringLiteral("preference")), qPrintable(count.error));
        // Increasing reads the same way: it fails too and stores nothing.
        SharedPreferencesWrapper writer;
        QCOMPARE(settle(writer.increaseSpecialRequestTooltipSeen()).ok(), countReadable);
        // A failed increase must leave the stored bytes exactly as they were. Where the count is
        // readable the file changes rightly, so it is not compared.
        if (!countReadable)
            QCOMPARE(readFile(prefs.fileName()), stored);
    }

private:
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, which never equals a row's stored bytes, so
        // the comparison fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(SharedPreferencesWrapperTest)
#include "test_shared_preferences_wrapper.moc"
