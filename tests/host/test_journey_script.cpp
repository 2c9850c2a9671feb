// Journey scripts as the runner reads them: every step of the line format, the lines it refuses
// (with their line number), and the "holds at least" match of expected host-call arguments.

#include "journey_script.h"
#include "json_subset.h"
#include "support/source_path.h"

#include <QtTest>

using namespace corvela;
using namespace corvela::host;

// Checks the journey script parser and the JSON matcher from three sides: one script file that
// uses the whole line format, a table of scripts that must be refused, and a table of JSON pairs
// that must or must not match. The two tables live in slots ending in _data, which Qt Test runs
// before the slot of the same name; that slot then runs once per row and reads the row with
// QFETCH. The parser reports a refusal by throwing JourneyError, while the matcher answers with a
// bool.
class TestJourneyScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps are checked by their position in all_steps.journey, so a step inserted there shifts
    // the index of those after it, and a line added above the first wait also changes the line
    // number checked below.
    void readsEveryStep()
    {
        const Journey journey = loadJourney(test::sourcePath(QStringLiteral("tests/host/journeys/all_steps.journey")));
        QCOMPARE(journey.name, QStringLiteral("all_steps"));
        // value_or turns an absent profile into an empty string, so it fails as an ordinary
        // comparison instead of reading an empty optional.
        QCOMPARE(journey.profile.value_or(QString()), test::sourcePath(QStringLiteral("host/profiles/default.json")));
        // The profile and the held calls belong to the journey as a whole; neither takes a place
        // in the list of steps, whose first entry is a sandbox step.
        QCOMPARE(journey.held, QStringList{QStringLiteral("getPickup")});
        const QList<JourneyStep> &s = journey.steps;
        // Must come before the indexing: QCOMPARE leaves the test on a mismatch, so a shorter list
        // never reaches s[30].
        QCOMPARE(s.size(), 31);
        using K = JourneyStep::Kind;
        QCOMPARE(s[0].kind, K::sandbox);
        QCOMPARE(s[0].value, QStringLiteral("/__sandbox/inject"));
        // Status and count have to arrive as JSON numbers; the text "401" would not compare equal
        // to 401.
        QCOMPARE(s[0].json, Json({{"path", "/order/list"}, {"status", 401}, {"count", 2}}));
        QCOMPARE(s[1].json, Json({{"path", "/v1/order/service_types"}, {"malformed", true}}));
        QCOMPARE(s[2].json, Json({{"path", "/geo/v2/reverse"}, {"delay_ms", 3000}}));
        // The order's id ends up in the path, and the body carries just the new status.
        QCOMPARE(s[3].value, QStringLiteral("/__sandbox/orders/ord_000001/status"));
        QCOMPARE(s[3].json, Json({{"status", "IN_PROCESS"}}));
        QCOMPARE(s[4].kind, K::storePendingOrder);
        QCOMPARE(s[4].json, Json({{"service_id", "s1"}, {"stops", Json::array()}}));
        QCOMPARE(s[5].kind, K::start);
        QCOMPARE(s[6].kind, K::wait);
        QCOMPARE(s[6].target, QStringLiteral("Home screen"));
        QCOMPARE(s[6].timeout, std::chrono::milliseconds(10000));
        QCOMPARE(s[6].line, 10);
        QCOMPARE(s[7].kind, K::waitGone);
        QCOMPARE(s[7].timeout, std::chrono::milliseconds(5000));
        // The outer quotes and the escapes are gone from the parsed target; the inner quotes stay.
        QCOMPARE(s[8].target, QStringLiteral("Say \"hi\""));
        QCOMPARE(s[9].value, QStringLiteral("0901 234"));
        QCOMPARE(s[10].kind, K::back);
        QCOMPARE(s[11].kind, K::scroll);
        QCOMPARE(s[11].value, QStringLiteral("Ben Thanh*"));
        QCOMPARE(s[12].kind, K::turn);
        QCOMPARE(s[13].by, QPointF(-120, 40));
        QCOMPARE(s[14].json, Json({{"name", "Screen_Home"}}));
        // A step written without JSON holds null, which differs from an empty object.
        QVERIFY(s[15].json.is_null());
        QCOMPARE(s[16].target, QStringLiteral("GET"));
        QCOMPARE(s[16].value, QStringLiteral("/api/v3/public/order/list"));
        // An explicit null keeps its key, which matters because the matcher tells a null value
        // from a missing key.
        QCOMPARE(s[17].json, Json({{"code", "CASH"}, {"method_id", nullptr}}));
        QCOMPARE(s[18].json, Json::array({Json{{"lat", 10.7}}}));
        QVERIFY(s[19].json.is_null());
        QCOMPARE(s[20].value, QStringLiteral("out/home.png"));
        QCOMPARE(s[20].timeout, std::chrono::milliseconds(800));
        QCOMPARE(s[21].kind, K::expectClose);
        QCOMPARE(s[22].kind, K::pause);
        QCOMPARE(s[22].timeout, std::chrono::milliseconds(1500));
        QCOMPARE(s[23].kind, K::expectPendingOrder);
        QCOMPARE(s[24].kind, K::expectKeyboard);
        QCOMPARE(s[24].target, QStringLiteral("Where to?"));
        QCOMPARE(s[25].kind, K::expectKeyboard);
        // Same kind as the step before, but with no field named: the empty target is how the
        // parsed step tells the two forms apart.
        QVERIFY(s[25].target.isEmpty());
        QCOMPARE(s[26].kind, K::expectField);
        QCOMPARE(s[26].value, QStringLiteral("Ben Thanh*"));
        // Percent escapes are kept as written; the parser does not decode %20 into a space.
        QCOMPARE(s[27].value, QStringLiteral("/v2/autocomplete?text=Ben%20Thanh"));
        QCOMPARE(s[28].kind, K::expectRequest);
        QCOMPARE(s[28].json, Json({{"promo_code", nullptr}}));
        QCOMPARE(s[29].kind, K::expectNoCall);
        QCOMPARE(s[29].target, QStringLiteral("onCreateOrderSuccess"));
        QCOMPARE(s[29].timeout, std::chrono::milliseconds(2000));
        QCOMPARE(s[30].kind, K::waitStill);
        QCOMPARE(s[30].timeout, std::chrono::milliseconds(3000));
    }

    // Each message is a fragment that the error text must contain, with lines counted from 1. The
    // first row names no line, since a missing start belongs to the whole script.
    void refusesMalformedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no start") << "sandbox reset"
                                  << "never starts";
        QTest::newRow("step before start") << "wait \"Home\"\nstart"
                                           << "line 1: wait needs the module";
        QTest::newRow("profile after start") << "start\nprofile default.json"
                                             << "line 2: profile must come before start";
        QTest::newRow("unquoted target") << "start\n\ntap Back"
                                         << "line 3: the control must be in double quotes";
        QTest::newRow("open quote") << "start\ntap \"Back"
                                    << "line 2: a quoted text is not closed";
        QTest::newRow("unknown step") << "start\nswipe \"Map\""
                                      << "line 2: unknown step swipe";
        QTest::newRow("bad JSON") << "start\nexpect call trackEvent {\"name\": }"
                                  << "line 2: invalid JSON";
        QTest::newRow("drag without numbers") << "start\ndrag \"Map\" by left 3"
                                              << "line 2: the x distance must be a whole number";
        QTest::newRow("keyboard of an unquoted field") << "start\nexpect keyboard Where"
                                                       << "line 2: the field or none";
        QTest::newRow("field without its text") << "start\nexpect field \"Where to?\""
                                                << "line 2: the text";
        QTest::newRow("extra words") << "start\nback now"
                                     << "line 2: unexpected now";
        QTest::newRow("still with a control") << "start\nwait still \"Home\""
                                              << "line 2: unexpected";
        QTest::newRow("unknown sandbox action") << "sandbox break /x\nstart"
                                                << "line 1: unknown sandbox action break";
        // The name after @ is opened while parsing, so a missing file is refused before any step
        // runs. The row relies on no nowhere.json being found.
        QTest::newRow("missing file") << "start\nsend quickBooking @nowhere.json"
                                      << "line 2: cannot read";
        QTest::newRow("missing profile") << "profile nowhere.json\nstart"
                                         << "line 1: no profile";
        QTest::newRow("started twice") << "start\nstart"
                                       << "line 2: the module is started once";
        QTest::newRow("pending order stored after start") << "start\nstore pending order {}"
                                                          << "line 2: store must come before start";
    }

    void refusesMalformedLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            parseJourney(text, QStringLiteral("bad"), QDir::tempPath());
            // Reached only when parsing threw nothing; without it a wrongly accepted script would
            // pass.
            QFAIL("accepted");
        } catch (const JourneyError &e) {
            // The full error text is printed on failure, so a changed wording is easy to compare
            // with the fragment.
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    // Columns are JSON source text, parsed in the test itself. Extra keys in the actual value are
    // ignored at each depth, as the first row shows with d inside b.
    void matchesArgumentsThatHoldTheExpectedFields_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("holds");
        QTest::newRow("subset of keys") << "{\"a\": 1, \"b\": {\"c\": \"x\", \"d\": 2}}"
                                        << "{\"b\": {\"c\": \"x\"}}" << true;
        QTest::newRow("other value") << "{\"a\": 1}"
                                     << "{\"a\": 2}" << false;
        // A missing key does not stand in for null; the next row shows that null matches only when
        // the key is there.
        QTest::newRow("missing key") << "{\"a\": 1}"
                                     << "{\"b\": null}" << false;
        QTest::newRow("null present") << "{\"a\": null}"
                                      << "{\"a\": null}" << true;
        QTest::newRow("numbers as numbers") << "{\"a\": 5.0}"
                                            << "{\"a\": 5}" << true;
        // Elements are paired by index and each pair follows the same subset rule: {"a": 3} holds
        // {} because nothing is asked of it. The next row shows that the lengths must agree, so
        // [1, 2] does not hold [1].
        QTest::newRow("arrays element-wise") << "[{\"a\": 1, \"b\": 2}, {\"a\": 3}]"
                                             << "[{\"a\": 1}, {}]" << true;
        QTest::newRow("arrays of another length") << "[1, 2]"
                                                  << "[1]" << false;
        // Once parsed, the actual value is a string whose content is itself a JSON object. It is
        // read as that object because an object is expected, and its token key is ignored as
        // extra.
        QTest::newRow("JSON text read as JSON") << "\"{\\\"env\\\": \\\"uat\\\", \\\"token\\\": \\\"t\\\"}\""
                                                << "{\"env\": \"uat\"}" << true;
        // The text uat is not JSON, so the answer must be false and not an exception.
        QTest::newRow("plain text is not an object") << "\"uat\""
                                                     << "{\"env\": \"uat\"}" << false;
        QTest::newRow("texts equal") << "\"uat\""
                                     << "\"uat\"" << true;
    }

    void matchesArgumentsThatHoldTheExpectedFields()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QFETCH(bool, holds);
        // Argument order matters: the actual value comes first and the expected one second.
        // Swapped, the first row would turn false, since {"b": {"c": "x"}} has no a.
        QCOMPARE(jsonContains(parseJson(actual.toUtf8()), parseJson(expected.toUtf8())), holds);
    }
};

// Supplies main and runs the slots. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TestJourneyScript)
#include "test_journey_script.moc"
