// Number, money and date formats, the text helpers and the debouncer.

#include "core/debouncer.h"
#include "core/extensions/iterable_extensions.h"
#include "core/extensions/string_extension.h"
#include "domain/entities/address_names.h"
#include "utils/date_time_format.h"
#include "utils/number_utils.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <unicode/ucurr.h>

#include <ctime>
#include <optional>

using namespace corvela;

class FormattingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatNumber_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("half rounds up") << 1234.5 << "1,235";
        QTest::newRow("below half rounds down") << 999.4 << "999";
        // Together with the row for 1234.5 this fixes halves as rounding away from zero; rounding
        // towards positive infinity would give -1,234.
        QTest::newRow("negative half") << -1234.5 << "-1,235";
        QTest::newRow("one million") << 1e6 << "1,000,000";
        // Rounding has to come before grouping: 999.5 becomes 1000 first, and only then gets its
        // separator.
        QTest::newRow("999.5 carries into a new group") << 999.5 << "1,000";
        // A 64-bit integer ends near 9.2e18, so going through one would overflow; 1e20 is exactly
        // representable as a double, hence the clean zeros.
        QTest::newRow("beyond 64-bit integers") << 1e20 << "100,000,000,000,000,000,000";
    }
    void formatNumber()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(NumberUtils::formatNumber(number), text);
    }

    void formatCurrency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::newRow("dong") << 25000.0 << "VND"
                              << "₫25,000";
        // Dollars get no cents either: 12.5 is rounded to 13, where rounding halves to even would
        // give 12.
        QTest::newRow("dollar") << 12.5 << "USD"
                                << "$13";
        QTest::newRow("unknown code is its own symbol") << 5.0 << "XYZ"
                                                        << "XYZ5";
        // The sign stays with the number, after the symbol.
        QTest::newRow("negative") << -1000.0 << "VND"
                                  << "₫-1,000";
    }
    void formatCurrency()
    {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QCOMPARE(NumberUtils::formatCurrency(amount, currency), text);
    }

    // The table is the CLDR root locale's narrow symbols, entry for entry (HKD "$", not "HK$").
    void currencySymbolsAreCldrNarrowSymbols()
    {
        const auto &table = NumberUtils::simpleCurrencySymbols();
        // Also keeps the loop from passing without a single comparison on an empty table.
        QVERIFY(table.contains(QStringLiteral("VND")) && table.contains(QStringLiteral("USD")));
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            UErrorCode status = U_ZERO_ERROR;
            UBool isChoiceFormat = false;
            int32_t length = 0;
            // A named copy keeps the buffer behind utf16() alive during the call; ICU expects the
            // code to be null-terminated, which utf16() provides.
            const QString code = it.key();
            const UChar *narrow = ucurr_getName(reinterpret_cast<const UChar *>(code.utf16()), "root",
                                                UCURR_NARROW_SYMBOL_NAME, &isChoiceFormat, &length, &status);
            // U_SUCCESS also accepts ICU's warning codes, such as those for falling back to other
            // locale data.
            QVERIFY2(U_SUCCESS(status), u_errorName(status));
            QCOMPARE(it.value(), QString(reinterpret_cast<const QChar *>(narrow), length));
        }
    }

    void dateTimeInLocalTime()
    {
        // Local time is the device's: the case sets its own zone (UTC+7, no daylight saving), so
        // it holds however the program is started.
        const std::optional<QByteArray> savedZone =
            qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
        // POSIX counts the offset westwards, so -07 means seven hours ahead of UTC; the part in
        // angle brackets is only the zone's name.
        qputenv("TZ", "<+07>-07");
        tzset();
        // A guard rather than plain code at the end, because a failing QCOMPARE returns early. A
        // variable that was not set is removed again, not left empty.
        const auto restoreZone = qScopeGuard([&savedZone] {
            if (savedZone)
                qputenv("TZ", *savedZone);
            else
                qunsetenv("TZ");
            tzset();
        });
        QCOMPARE(DateTimeUtils::formatDateTimeByPattern(0), QStringLiteral("01/01/1970, 07:00"));
        // The argument is in seconds: 1700000000 is 14 November 2023, 22:13:20 UTC, so seven hours
        // more also moves the date, and the seconds are dropped.
        QCOMPARE(DateTimeUtils::formatDateTimeByPattern(1700000000), QStringLiteral("15/11/2023, 05:13"));
    }

    void textHelpers_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("last4");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        // Only the first comma splits: the name is what precedes it, and the detail keeps the
        // later comma.
        QTest::newRow("address") << "Central Market, Le Loi, District 1"
                                 << "ct 1"
                                 << "Central Market"
                                 << "Le Loi, District 1";
        // Without a comma the whole text counts as detail and the name is empty.
        QTest::newRow("no comma") << "Hanoi"
                                  << "anoi"
                                  << ""
                                  << "Hanoi";
        // Name and detail are trimmed, but the last four characters come from the raw input,
        // spaces included.
        QTest::newRow("spaces trimmed") << "  A ,  B  "
                                        << " B  "
                                        << "A"
                                        << "B";
        // Fewer than four characters give an empty result, not the whole text.
        QTest::newRow("three chars") << "abc"
                                     << ""
                                     << ""
                                     << "abc";
        QTest::newRow("card") << "4111111111111234"
                              << "1234"
                              << ""
                              << "4111111111111234";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void textHelpers()
    {
        QFETCH(QString, input);
        QFETCH(QString, last4);
        QCOMPARE(takeLast(input), last4);
        QFETCH(QString, name);
        QFETCH(QString, detail);
        QCOMPARE(nameAddress(input), name);
        QCOMPARE(detailAddress(input), detail);
    }

    void arrayString()
    {
        // Items are joined by a bare comma, without spaces or quotes, for numbers as for strings.
        QCOMPARE(toArrayString(QStringList{}), QStringLiteral("[]"));
        QCOMPARE(toArrayString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("[a,b]"));
        QCOMPARE(toArrayString(QList<int>{1, 22}), QStringLiteral("[1,22]"));
    }

    void debouncerRunsOnlyTheLastAction()
    {
        Debouncer debouncer;
        QStringList ran;
        QElapsedTimer clock;
        clock.start();
        qint64 secondAt = 0, ranAt = 0;
        debouncer.run([&] { ran << QStringLiteral("first"); });
        QTest::qWait(100); // well inside the 500 ms delay: the first action is still pending
        secondAt = clock.elapsed();
        debouncer.run([&] {
            ran << QStringLiteral("second");
            ranAt = clock.elapsed();
        });
        // Had the first action survived, the list would start with "first" and never equal this
        // one, so the wait would time out.
        QTRY_COMPARE_WITH_TIMEOUT(ran, QStringList{QStringLiteral("second")}, 2000);
        // Measured from the second call, which shows that the delay starts afresh instead of
        // running on from the first.
        QVERIFY(ranAt - secondAt >= 500);

        ran.clear();
        debouncer.run([&] { ran << QStringLiteral("cancelled"); });
        debouncer.cancel();
        // Longer than the 500 ms delay, so an action that escaped cancel would have run by now.
        QTest::qWait(700);
        QVERIFY(ran.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FormattingTest)
#include "test_formatting.moc"
