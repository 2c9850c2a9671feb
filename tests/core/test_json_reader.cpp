// The strict reader: typing rules, key paths in failures, hostile input, and wide objects.

#include "core/json/json_reader.h"
#include "data/models/http_error_model.h"

#include "support/json_text.h"

#include <QTest>

using namespace corvela;
using corvela::test::j;

namespace {
// "m0":0,"m1":1,... as the members of an object.
QByteArray wideMembers(int count)
{
    QByteArray out;
    // The comma goes in front of every member but the first, so the result can be put in braces or
    // joined to other members without a stray comma. A count of 0 gives empty bytes.
    for (int i = 0; i < count; ++i)
        out += (i ? ",\"m" : "\"m") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return out;
}

// Returns the message of a JsonReadError, whether parsing or reading threw it, and an empty text
// when both succeed. Other exception types pass through to the caller.
QString failureOf(const QByteArray &text, const std::function<void(const JsonReader &)> &read)
{
    try {
        // The parsed value is a named local so that it outlives the reader made from it and every
        // reader that read derives.
        const Json root = parseJson(text);
        read(JsonReader(root));
    } catch (const JsonReadError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
} // namespace

// Feeds JSON text through parseJson and then through JsonReader, checking two layers. Parsing must
// refuse malformed, repeated or too deeply nested input and tell a text that stops early from one
// that is wrong. Reading must refuse a value of the wrong type and name the path to it. The tables
// hold raw JSON bytes, and expected failures are compared by message or by exception type.
class JsonReaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("integer 5") << QByteArray("5") << "integer" << true;
        QTest::newRow("integer -5") << QByteArray("-5") << "integer" << true;
        // The spelling decides, not the value: a fraction or an exponent makes a number a float
        // even when it is whole, as with 5.0 and 5e3.
        QTest::newRow("integer refuses 5.0") << QByteArray("5.0") << "integer" << false;
        QTest::newRow("integer refuses 5e3") << QByteArray("5e3") << "integer" << false;
        // 18446744073709551615 fits an unsigned 64-bit integer but not a signed one, which ends at
        // 9223372036854775807.
        QTest::newRow("integer refuses 2^64") << QByteArray("18446744073709551615") << "integer" << false;
        QTest::newRow("float 5.0") << QByteArray("5.0") << "float" << true;
        QTest::newRow("float 5e3") << QByteArray("5e3") << "float" << true;
        // Strict in this direction too: asFloat does not widen an integer. asNumber is the call
        // that takes both spellings.
        QTest::newRow("float refuses 5") << QByteArray("5") << "float" << false;
        QTest::newRow("number 5") << QByteArray("5") << "number" << true;
        QTest::newRow("number 5.5") << QByteArray("5.5") << "number" << true;
        QTest::newRow("number refuses text") << QByteArray("\"5\"") << "number" << false;
        QTest::newRow("coordinate integer") << QByteArray("106") << "coordinate" << true;
        // Only the coordinate reading accepts a number written as text; the same kind of text is
        // refused by asNumber above.
        QTest::newRow("coordinate numeric text") << QByteArray("\"10.77\"") << "coordinate" << true;
        QTest::newRow("coordinate refuses word") << QByteArray("\"north\"") << "coordinate" << false;
        QTest::newRow("text refuses number") << QByteArray("1") << "text" << false;
        QTest::newRow("boolean refuses 0") << QByteArray("0") << "boolean" << false;
    }
    void typing()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        const QString failure = failureOf("{\"v\":" + value + "}", [&](const JsonReader &r) {
            const JsonReader v = r.at("v");
            // The last branch takes every kind not named before it, so a misspelled kind in the
            // table would silently be tested as a boolean.
            if (kind == QLatin1String("integer"))
                v.asInteger();
            else if (kind == QLatin1String("float"))
                v.asFloat();
            else if (kind == QLatin1String("number"))
                v.asNumber();
            else if (kind == QLatin1String("coordinate"))
                v.asCoordinate();
            else if (kind == QLatin1String("text"))
                v.asText();
            else
                v.asBool();
        });
        QCOMPARE(failure.isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(failure.startsWith(QStringLiteral("v: ")), qPrintable(failure));
    }

    void failuresNameTheKeyPath()
    {
        // Three good entries come before the bad one, so the index in the message has to be the
        // position of the failing element, counted from 0.
        const QByteArray answer = j("{'features':[{'properties':{'name':'a'}},{'properties':{'name':'b'}},"
                                    "{'properties':{'name':'c'}},{'properties':{'name':null}}]}");
        // Each nested callback gets a reader for the inner value, and the path grows by one step
        // with it: features, then [3], then properties, then name.
        const auto readAll = [](const JsonReader &r) {
            r.list("features", [](const JsonReader &f) {
                return f.object("properties", [](const JsonReader &p) { return p.text("name"); });
            });
        };
        QCOMPARE(failureOf(answer, readAll), QStringLiteral("features[3].properties.name: expected text, got null"));
        // An absent key is reported under its own name with a different message from a null value,
        // so the two can be told apart.
        QCOMPARE(failureOf(j("{'features':[{}]}"), readAll),
                 QStringLiteral("features[0].properties: required key is absent"));
        QCOMPARE(failureOf(j("{'features':{}}"), readAll), QStringLiteral("features: expected list, got object"));
    }

    void optionalMeansAbsentOrNull()
    {
        const Json root = parseJson(j("{'a':null,'c':'x'}"));
        const JsonReader r(root);
        QCOMPARE(r.optText("a"), std::nullopt);
        QCOMPARE(r.optText("b"), std::nullopt);
        QCOMPARE(r.optText("c"), QStringLiteral("x"));
        // has() treats a key holding null like an absent one, in step with the opt calls.
        QVERIFY(!r.has("a"));
        // Optional covers absent and null only; a value of the wrong type still throws.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, r.optInteger("c"));
    }

    // Every malformed text fails; one that ends before its value does says so, since an answer
    // that did not arrive whole is a transport failure rather than a malformed answer.
    void hostileInputFailsCleanly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("endedEarly");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("whitespace only") << QByteArray(" \r\n") << true;
        QTest::newRow("truncated") << j("{'a':[1,2") << true;
        QTest::newRow("cut inside a text") << j("{'a':'Ben Th") << true;
        QTest::newRow("cut inside an escape") << j("['\\u00") << true;
        QTest::newRow("cut inside a literal") << j("[tru") << true;
        QTest::newRow("cut after a key") << j("{'a'") << true;
        // The value itself is complete, so the leftover bytes make the text malformed, not cut
        // short.
        QTest::newRow("value then other bytes") << j("{'a':1} x") << false;
        QTest::newRow("html page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << false;
        // These brackets never close, yet the text must not count as ended early: the nesting
        // limit has to stop the parser before it reaches the end.
        QTest::newRow("deep nesting") << QByteArray(100000, '[') << false;
        QTest::newRow("deep objects") << QByteArray(j("{'a':")).repeated(5000) << false;
        // The bytes ff and fe never occur in UTF-8.
        QTest::newRow("invalid utf-8") << QByteArray("{\"a\":\"\xff\xfe\"}") << false;
        // The spelling is valid JSON, but the value lies far beyond the range of a double.
        QTest::newRow("huge number") << j("{'a':1e999999}") << false;
        QTest::newRow("repeated key") << j("{'a':1,'b':2,'a':3}") << false;
        // The escape stands for the letter a, so keys must be compared after unescaping.
        QTest::newRow("repeated key, escaped") << j("{'a':1,'\\u0061':2}") << false;
        QTest::newRow("repeated key, nested") << j("[{'x':{'a':null,'a':null}}]") << false;
        // The members run from m0 to m99, so the m42 at the end repeats a key seen 57 members
        // earlier.
        QTest::newRow("repeated key, wide object") << "{" + wideMembers(100) + ",\"m42\":0}" << false;
    }
    void hostileInputFailsCleanly()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, endedEarly);
        bool early = false;
        try {
            parseJson(text);
            QFAIL("parsed");
        } catch (const JsonEndedEarly &) {
            // Only this handler sets early. A plain JsonReadError leaves it false, and any other
            // type escapes the test.
            early = true;
        } catch (const JsonReadError &) {
        }
        QCOMPARE(early, endedEarly);
    }

    void wideObjectsKeepTheirOrder()
    {
        // The inner and outer objects use the same fifty keys, so repetition must be judged per
        // object. Neither z before m0 nor m2 before m10 is alphabetical, so a sorting object would
        // fail the comparison.
        const QByteArray text = "{\"z\":{" + wideMembers(50) + "}," + wideMembers(50) + "}";
        QCOMPARE(QByteArray::fromStdString(parseJson(text).dump()), text);
        // the same key in different objects is no repetition
        QCOMPARE(parseJson(j("{'a':{'a':1},'b':[{'a':2},{'a':3}]}")).at("b").at(1).at("a").get<int>(), 3);
    }

    // An object as wide as the biggest answers we read keeps every member, in order.
    void veryWideObjectKeepsItsOrder()
    {
        // Searching all earlier keys for each new one would take about 80000 * 80000 / 2 = 3.2
        // billion comparisons here.
        const QByteArray text = "{" + wideMembers(80000) + "}";
        const Json parsed = parseJson(text);
        QCOMPARE(parsed.size(), size_t(80000));
        QCOMPARE(QByteArray::fromStdString(parsed.dump()), text);
    }

    void deepButAllowedNestingParses()
    {
        // Together with the 5000 nested objects refused above, this brackets the limit: 200 levels
        // must pass.
        const QByteArray text = QByteArray(200, '[') + QByteArray(200, ']');
        QVERIFY(parseJson(text).is_array());
        // brackets inside texts do not count as nesting
        QVERIFY(parseJson("[\"" + QByteArray(1000, '[') + "\"]").is_array());
    }

    void httpErrorModel()
    {
        const Json ok = parseJson(j("{'code':null,'title':'T','description':'D'}"));
        const auto e = HttpErrorModel::fromJson(JsonReader(ok));
        QCOMPARE(e.title, QStringLiteral("T"));
        QCOMPARE(e.description, QStringLiteral("D"));
        // No key is required, so an empty object gives a model without a title. The parsed
        // temporary lives until the end of this expression, long enough for the read.
        QVERIFY(HttpErrorModel::fromJson(JsonReader(parseJson(QByteArray("{}")))).title == std::nullopt);
        // A null code is accepted above, but a number is refused.
        const Json badCode = parseJson(j("{'code':400}"));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, HttpErrorModel::fromJson(JsonReader(badCode)));
    }
};

QTEST_GUILESS_MAIN(JsonReaderTest)
#include "test_json_reader.moc"
