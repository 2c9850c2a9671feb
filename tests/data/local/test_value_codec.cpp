// The stored form of the records: round trips, the reading rules, and damaged bytes.

#include "data/datasources/local/adapters/auto_complete_properties_adapter.h"
#include "data/datasources/local/adapters/geometry_adapter.h"
#include "data/datasources/local/adapters/pending_order_adapter.h"
#include "data/datasources/local/adapters/route_stop_adapter.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace corvela;

namespace {

using Fields = std::vector<std::pair<quint8, QByteArray>>;

// Gives the bytes of one value with its leading tag but without a field number, which is the form
// record() expects. std::nullopt gives the stored form of an absent value.
template<typename V> QByteArray value(const V &v)
{
    QByteArray out;
    codec::writeValue(out, v);
    return out;
}

// A record written by hand, field by field, as another (older, newer or broken) writer would.
QByteArray record(quint8 type, const Fields &fields)
{
    // The layout is the record tag, the type, the field count, then each field as its number
    // followed by its value. record(3, stopFields()) thus starts with the tag, 3 and 9. The count
    // is one byte, so 255 fields is the limit. Order, duplicates and missing numbers are not
    // checked, which is what lets the tests write broken records.
    QByteArray out;
    out.append(char(codec::Record));
    out.append(char(type));
    out.append(char(fields.size()));
    for (const auto &[number, bytes] : fields) {
        out.append(char(number));
        out.append(bytes);
    }
    return out;
}

// Fills the optional details so that the bytes contain a list, nested records and texts. The
// remarks are not ASCII, so their length in UTF-8 differs from their number of characters.
RouteStop fullStop()
{
    Entrance gate1{QStringLiteral("Gate one"), QStringLiteral("G1"), {10.1, 106.1}, false};
    Entrance gate2{QStringLiteral("Gate two"), QStringLiteral("G2"), {10.2, 106.2}, true};
    RouteStop stop(QStringLiteral("Ben Thanh Market, Le Loi, District 1"), 10.772, 106.698,
                   QStringLiteral("Ben Thanh Market"),
                   {.entrances = QList<Entrance>{gate1, gate2},
                    .mobile = QStringLiteral("0901234567"),
                    .name = QStringLiteral("Lan"),
                    .remarks = QStringLiteral("ở cổng chính")});
    return stop;
}

// A minimal valid stop: fields 0 to 4 are required, 5 to 8 are stored as absent, and 8 is the
// entrance list. Each field stands at the index equal to its number, which the tests that edit a
// field by index rely on.
Fields stopFields()
{
    return {{0, value(QStringLiteral("Addr, Street"))},
            {1, value(QStringLiteral("Addr"))},
            {2, value(10.5)},
            {3, value(106.5)},
            {4, value(QDateTime::fromMSecsSinceEpoch(1700000000000))},
            {5, value(std::nullopt)},
            {6, value(std::nullopt)},
            {7, value(std::nullopt)},
            {8, value(std::nullopt)}};
}

// Works on its own copy, so the caller's list is unchanged. A number that is not in the list
// changes nothing, and the record would then stay valid.
Fields withField(Fields fields, quint8 number, const QByteArray &bytes)
{
    for (auto &field : fields) {
        if (field.first == number)
            field.second = bytes;
    }
    return fields;
}

// An empty result means the bytes were decoded. Only StoreError is caught, so an exception of
// another type escapes and fails the test.
QString failureOf(const QByteArray &bytes)
{
    try {
        decodeRecord<RouteStop>(bytes);
    } catch (const StoreError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// Records carry a type number which the reader compares with the type it wants. The rows below
// show four of them: 1 for a Geometry, 3 for a stop, 4 for a pending order and 5 for an entrance.
// Tests either encode a real object and decode it again, or build bytes by hand with record() and
// check the result or the failure message.
class ValueCodecTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrips()
    {
        const RouteStop full = fullStop();
        QCOMPARE(decodeRecord<RouteStop>(encodeRecord(full)), full);

        // Absent stays absent: no entrances is not an empty list, no remarks is not "".
        RouteStop bare(QStringLiteral("A"), -0.0, 5e-324, QString());
        const RouteStop bareBack = decodeRecord<RouteStop>(encodeRecord(bare));
        QCOMPARE(bareBack, bare);
        QVERIFY(!bareBack.entrances.has_value());
        QVERIFY(!bareBack.remarks.has_value());
        // -0.0 compares equal to 0.0, so the comparison of the whole stops would not notice a lost
        // sign.
        QVERIFY(std::signbit(bareBack.lat)); // floats are kept bit for bit
        // 5e-324 is the smallest positive double; storing it in a narrower type would turn it into
        // 0.
        QCOMPARE(bareBack.lng, 5e-324);

        RouteStop emptyEntrances = bare;
        emptyEntrances.entrances = QList<Entrance>{};
        QCOMPARE(decodeRecord<RouteStop>(encodeRecord(emptyEntrances)).entrances, std::optional(QList<Entrance>{}));

        PendingOrder order{
            QStringLiteral("svc-1"), QStringLiteral("Bike"), QStringLiteral("CASH"), 45000.5, QStringLiteral("VND"),
            QStringLiteral("PROMO"), {full, bare},           1700000000123,          7};
        const PendingOrder orderBack = decodeRecord<PendingOrder>(encodeRecord(order));
        // Equality holds although the original has store key 7 and the decoded one has none, so
        // the key takes no part in the comparison.
        QCOMPARE(orderBack, order);
        QVERIFY(!orderBack.storeKey.has_value()); // keys belong to the box, not to the bytes
        QVERIFY(!orderBack.routeStops[0].storeKey.has_value());

        AutoCompleteProperties properties{std::nullopt,
                                          QStringLiteral("google"),
                                          QStringLiteral("Name, Rest"),
                                          QStringLiteral("token"),
                                          12.5,
                                          QDateTime::currentDateTime(),
                                          QList<Entrance>{fullStop().entrances->first()}};
        const AutoCompleteProperties propertiesBack = decodeRecord<AutoCompleteProperties>(encodeRecord(properties));
        QVERIFY(!propertiesBack.entrances.has_value()); // entrances are not stored
        // Cleared in the original as well, so that the remaining fields can be compared in one
        // step.
        properties.entrances.reset();
        QCOMPARE(propertiesBack, properties);

        const Geometry geometry{QStringLiteral("Point"), {106.7, 10.77}};
        QCOMPARE(decodeRecord<Geometry>(encodeRecord(geometry)), geometry);
    }

    // Every valid text reads back as it was written, whatever its first character.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // At the start of a text U+FEFF is also the byte order mark, which UTF-8 readers commonly
        // drop. The doubled row catches a reader that drops just one.
        QTest::newRow("leading U+FEFF") << QStringLiteral("\uFEFFBen Thanh");
        QTest::newRow("only U+FEFF") << QStringLiteral("\uFEFF");
        QTest::newRow("U+FEFF twice") << QStringLiteral("\uFEFF\uFEFFx");
        QTest::newRow("U+FEFF inside") << QStringLiteral("Ben\uFEFFThanh");
        // A reader that treats the bytes as a C string would stop at once and return an empty
        // text.
        QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("x");
        // The taxi takes two UTF-16 units and four UTF-8 bytes, so a length counted in the wrong
        // unit shows up here.
        QTest::newRow("beyond the BMP") << QStringLiteral("🚕 Đà Nẵng");
    }

    void textsRoundTrip()
    {
        QFETCH(QString, text);
        // The same text goes into required fields and, through remarks, into an optional one, so
        // both ways of reading a text are covered.
        RouteStop stop(text, 1, 2, text);
        stop.remarks = text;
        const RouteStop back = decodeRecord<RouteStop>(encodeRecord(stop));
        QCOMPARE(back.address, text);
        QCOMPARE(back.remarks, std::optional(text));
    }

    void dateTimesKeepMomentAndKind()
    {
        const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
        // One millisecond before the epoch, so the stored moment is -1 and the sign must survive.
        const QDateTime utc = QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        for (const QDateTime &moment : {yesterday, utc}) {
            RouteStop stop(QStringLiteral("A"), 1, 2, QStringLiteral("B"));
            stop.dateTime = moment;
            const QDateTime back = decodeRecord<RouteStop>(encodeRecord(stop)).dateTime;
            QCOMPARE(back, moment);
            // QDateTime compares moments only; a local time that came back as UTC would pass the
            // line above.
            QCOMPARE(back.timeSpec(), moment.timeSpec());
        }
    }

    // What another version may have written, and how it reads.
    void readingRules()
    {
        // An older pending order without field 7, and one holding an absent value there.
        Fields order{{0, value(QStringLiteral("svc"))},
                     {1, value(QStringLiteral("Car"))},
                     {2, value(QStringLiteral("CASH"))},
                     {3, value(qint64(30000))},
                     {4, value(QStringLiteral("VND"))},
                     {5, value(std::nullopt)},
                     {6, value(QList<RouteStop>{decodeRecord<RouteStop>(record(3, stopFields()))})}};
        // The list stops at field 6, so the reader has to supply the creation time itself.
        const PendingOrder old = decodeRecord<PendingOrder>(record(4, order));
        QCOMPARE(old.createdAt, 0);
        QCOMPARE(old.totalPrice, 30000.0); // a number may be stored as an integer
        QCOMPARE(old.routeStops.size(), 1);
        order.push_back({7, value(std::nullopt)});
        QCOMPARE(decodeRecord<PendingOrder>(record(4, order)).createdAt, 0);

        // Fields are taken by number, in any order; unknown numbers are skipped.
        Fields shuffled = stopFields();
        std::reverse(shuffled.begin(), shuffled.end());
        // Even a skipped field must be parsed, since only walking through the list tells where its
        // value ends.
        shuffled.push_back({42, value(QList<qint64>{1, 2, 3})});
        const RouteStop stop = decodeRecord<RouteStop>(record(3, shuffled));
        QCOMPARE(stop.lat, 10.5);
        QCOMPARE(stop.dateTime, QDateTime::fromMSecsSinceEpoch(1700000000000));
    }

    void damagedRecordsFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        Fields renumbered = stopFields();
        // The latitude now stands under 42, which is skipped as unknown, so field 2 counts as
        // missing.
        renumbered[2].first = 42;
        QTest::newRow("required field under an unknown number")
            << record(3, renumbered) << "field 2: required float missing";
        // An absent value in a required field fails just as a missing field does.
        QTest::newRow("required field absent")
            << record(3, withField(stopFields(), 0, value(std::nullopt))) << "field 0";
        QTest::newRow("float field holds text") << record(3, withField(stopFields(), 2, value(QStringLiteral("10.5"))))
                                                << "field 2: expected float, got text";
        // Coordinates do not accept an integer, unlike the price of a pending order in
        // readingRules().
        QTest::newRow("float field holds integer")
            << record(3, withField(stopFields(), 3, value(qint64(106)))) << "expected float, got integer";
        QTest::newRow("unknown value tag")
            << record(3, withField(stopFields(), 5, QByteArray("\x2a", 1))) << "unknown value tag 0x2a";
        QTest::newRow("entrance list holds a text")
            << record(3, withField(stopFields(), 8, value(QList<QString>{QStringLiteral("gate")})))
            << "expected list of records, got text";
        // The list itself is well formed; the type number of its element is what gets refused.
        QTest::newRow("entrance list holds another record type")
            << record(3, withField(stopFields(), 8, value(QList<Geometry>{Geometry{}})))
            << "expected a record of type 5, got type 1";
        QTest::newRow("another record type") << record(4, stopFields()) << "expected a record of type 3, got type 4";
        QTest::newRow("not a record") << value(QStringLiteral("stop")) << "expected a record, got text";
        QTest::newRow("empty") << QByteArray() << "record ends early";
        // Tag 05 marks a text and four length bytes follow, lowest first: ff ff ff 7f is
        // 2147483647, while only three bytes of text are there. The literal is split before "abc"
        // because those letters would otherwise be read as part of the hex escape.
        QTest::newRow("text longer than the record") << record(3, withField(stopFields(), 0,
                                                                            QByteArray("\x05\xff\xff\xff\x7f"
                                                                                       "abc",
                                                                                       8)))
                                                     << "record ends early";
        // Tag 07 marks a list, here with a count of 4294967295 and no bytes for its elements.
        QTest::newRow("list count beyond the record")
            << record(3, withField(stopFields(), 8, QByteArray("\x07\xff\xff\xff\xff", 5))) << "record ends early";
        // The length 2 is right, but c3 opens a two-byte character and 28 cannot continue it. The
        // explicit size 7 keeps the zero bytes in the array.
        QTest::newRow("text not UTF-8") << record(3, withField(stopFields(), 1,
                                                               QByteArray("\x05\x02\x00\x00\x00\xc3\x28", 7)))
                                        << "not valid UTF-8";
        // Each five-byte step is a list of one element, and that element is the next step. After
        // 100000 levels the reader must have stopped at its depth limit, since recursion without
        // one could exhaust the stack.
        QByteArray deep;
        for (int i = 0; i < 100000; ++i)
            deep.append("\x07\x01\x00\x00\x00", 5);
        QTest::newRow("lists nested without end") << record(3, withField(stopFields(), 8, deep)) << "nested deeper";
    }
    void damagedRecordsFail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString failure = failureOf(bytes);
        // If the bytes decode after all, failure is empty and contains no reason, so the row
        // fails.
        QVERIFY2(failure.contains(reason), qPrintable(failure));
    }

    // Every way a write can be cut short fails cleanly, never reads past the end.
    void everyTruncationFails()
    {
        // The loop ends one byte short of the whole. Cuts fall inside tags, lengths, texts and
        // nested entrances, and a cut between two fields is noticed because the header already
        // gives the field count.
        const QByteArray whole = encodeRecord(fullStop());
        for (qsizetype length = 0; length < whole.size(); ++length) {
            // A copy of exactly `length` bytes, so reading past it is caught by sanitizers.
            const QByteArray cut(whole.constData(), length);
            QVERIFY2(!failureOf(cut).isEmpty(), qPrintable(QString::number(length)));
        }
    }
};

QTEST_GUILESS_MAIN(ValueCodecTest)
#include "test_value_codec.moc"
