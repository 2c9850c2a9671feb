/*
 * Turns the text of a journey into a Journey that a runner can carry out, one trimmed line at a
 * time. Each line that is not blank or a # comment is split into tokens, and a LineReader then
 * checks them by position as the verb asks for its arguments. Most verbs append a JourneyStep,
 * while profile and hold change the Journey itself. The parser also keeps the order around start:
 * setup comes before it and steps that need the module come after it. Any mistake ends the parse
 * with a JourneyError naming the line, and loading from a file puts the file name in front.
 */
#include "journey_script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace corvela::host {

namespace {

// One piece of a line with its quotes and escapes already removed. The flags keep what the text
// alone no longer shows, so that "gone" in quotes can name a control while a bare gone is a
// keyword.
struct Token
{
    QString text;
    bool quoted = false; // "..."
    bool json = false;   // {...} or [...]: the rest of the line
};

// Being [[noreturn]], it lets callers such as jsonOf end on a failure without a return value, and
// lets checks carry on as if the condition held. The message is filled in last, so a % sequence
// quoted from the journey is not taken for a placeholder.
[[noreturn]] void fail(int line, const QString &message)
{
    throw JourneyError(QStringLiteral("line %1: %2").arg(line).arg(message).toStdString());
}

// Splits on white space, except inside quotes and JSON. What a token is depends on its first
// character: a quote or brace in the middle of a bare word is plain text, so a"b is one token,
// while "a"b gives two because the closing quote ends the first.
QList<Token> tokenize(const QString &text, int line)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        Token token;
        if (text[i] == QLatin1Char('"')) {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const QChar c = text[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\') && i < text.size())
                    token.text += text[i++];
                else
                    token.text += c;
            }
            if (!closed)
                fail(line, QStringLiteral("a quoted text is not closed"));
        } else if (text[i] == QLatin1Char('{') || text[i] == QLatin1Char('[')) {
            // JSON may hold spaces and quotes, so it is not split; the parser checks it later. As
            // it swallows the rest of the line, a JSON argument has to be the last one.
            token.json = true;
            token.text = text.mid(i).trimmed();
            i = text.size();
        } else {
            const qsizetype start = i;
            while (i < text.size() && !text[i].isSpace())
                ++i;
            token.text = text.mid(start, i - start);
        }
        tokens.append(token);
    }
    return tokens;
}

// Rewraps the parser's error as a JourneyError, so that bad JSON is reported with its journey line
// like any other mistake.
Json jsonOf(const QString &text, int line)
{
    try {
        return parseJson(text.toUtf8());
    } catch (const JsonReadError &e) {
        fail(line, QStringLiteral("invalid JSON %1 (%2)").arg(text, QString::fromUtf8(e.what())));
    }
}

QString resolve(const QString &baseDir, const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).isAbsolute() ? file : QDir(baseDir).absoluteFilePath(file));
}

// A JSON value written inline, `@file` (relative to the journey) or a bare literal such as null.
Json valueOf(const Token &token, const QString &baseDir, int line)
{
    // The unquoted test comes first so that "@name" in quotes stays a plain string. The file name
    // ends at the first space, because a bare token does.
    if (!token.quoted && token.text.startsWith(QLatin1Char('@'))) {
        QFile file(resolve(baseDir, token.text.mid(1)));
        if (!file.open(QIODevice::ReadOnly))
            fail(line, QStringLiteral("cannot read %1").arg(file.fileName()));
        return jsonOf(QString::fromUtf8(file.readAll()), line);
    }
    // Quoted text becomes a JSON string without being parsed: "5" is a string, whereas a bare 5
    // goes through jsonOf and becomes a number.
    if (token.quoted)
        return Json(token.text.toStdString());
    return jsonOf(token.text, line);
}

// Reads one line's tokens by position and fails with the line number when one is missing or of the
// wrong form. Index 0 is the verb. The what arguments are the words shown to the journey's author,
// so they should read well before "is missing". The accessors catch too few tokens and end()
// catches too many, so a branch needs both.
class LineReader
{
public:
    LineReader(QList<Token> tokens, int line)
        : m_tokens(std::move(tokens))
        , m_line(line)
    {}

    qsizetype size() const { return m_tokens.size(); }
    const Token &at(qsizetype i, const char *what) const
    {
        if (i >= m_tokens.size())
            fail(m_line, QStringLiteral("%1 is missing").arg(QLatin1String(what)));
        return m_tokens[i];
    }
    QString quoted(qsizetype i, const char *what) const
    {
        const Token &t = at(i, what);
        if (!t.quoted)
            fail(m_line, QStringLiteral("%1 must be in double quotes, got %2").arg(QLatin1String(what), t.text));
        return t.text;
    }
    // Takes bare and quoted tokens alike, so a path or file name with spaces can be given in
    // quotes; only JSON is refused.
    QString word(qsizetype i, const char *what) const
    {
        const Token &t = at(i, what);
        if (t.json)
            fail(m_line, QStringLiteral("%1 expected, got JSON").arg(QLatin1String(what)));
        return t.text;
    }
    void keyword(qsizetype i, const char *word) const
    {
        // at() runs first and throws when the token is missing, which is what makes the direct
        // m_tokens[i] accesses after it valid.
        if (at(i, word).text != QLatin1String(word) || m_tokens[i].quoted)
            fail(m_line, QStringLiteral("\"%1\" expected, got %2").arg(QLatin1String(word), m_tokens[i].text));
    }
    int number(qsizetype i, const char *what) const
    {
        bool ok = false;
        const int n = word(i, what).toInt(&ok);
        if (!ok)
            fail(m_line,
                 QStringLiteral("%1 must be a whole number, got %2").arg(QLatin1String(what), m_tokens[i].text));
        return n;
    }
    // count is the number of tokens allowed, verb included. A shorter line passes, so optional
    // arguments need no special case here.
    void end(qsizetype count) const
    {
        if (m_tokens.size() > count)
            fail(m_line, QStringLiteral("unexpected %1").arg(m_tokens[count].text));
    }

private:
    QList<Token> m_tokens;
    int m_line;
};

// "sandbox ..." as the control path and body of the sandbox's /__sandbox/ endpoints.
void parseSandbox(const LineReader &r, JourneyStep &step, int line)
{
    const QString what = r.word(1, "a sandbox action");
    // Adds the optional "times N" and stores the rule. For "sandbox fail /orders 503 times 2" at
    // is 4: token 4 must be times, token 5 gives count 2, and the line must end at 6 tokens.
    // Without it the rule carries no count.
    const auto times = [&](qsizetype at, Json rule) {
        if (r.size() > at) {
            r.keyword(at, "times");
            rule["count"] = r.number(at + 1, "the count");
            r.end(at + 2);
        }
        step.value = QStringLiteral("/__sandbox/inject");
        step.json = std::move(rule);
    };
    if (what == QLatin1String("fail")) {
        times(4, Json{{"path", r.word(2, "the path").toStdString()}, {"status", r.number(3, "the HTTP status")}});
    } else if (what == QLatin1String("malformed")) {
        times(3, Json{{"path", r.word(2, "the path").toStdString()}, {"malformed", true}});
    } else if (what == QLatin1String("delay")) {
        times(4, Json{{"path", r.word(2, "the path").toStdString()}, {"delay_ms", r.number(3, "the delay in ms")}});
    } else if (what == QLatin1String("inject")) {
        // No end() is needed: the JSON token already holds everything up to the end of the line.
        const Token &rule = r.at(2, "the rule");
        if (!rule.json)
            fail(line, QStringLiteral("sandbox inject takes a JSON object"));
        step.value = QStringLiteral("/__sandbox/inject");
        step.json = jsonOf(rule.text, line);
    } else if (what == QLatin1String("order")) {
        const QString id = r.word(2, "the order id");
        // Encoding keeps the id within one path segment: a/b becomes a%2Fb instead of adding a
        // level to the path.
        step.value = QStringLiteral("/__sandbox/orders/%1/status").arg(QString::fromUtf8(QUrl::toPercentEncoding(id)));
        step.json = Json{{"status", r.word(3, "the status").toStdString()}};
        r.end(4);
    } else if (what == QLatin1String("expire-tokens") || what == QLatin1String("reset")) {
        step.value = QStringLiteral("/__sandbox/") + what;
        step.json = Json::object();
        r.end(2);
    } else {
        fail(line,
             QStringLiteral("unknown sandbox action %1 (fail, malformed, delay, inject, order, expire-tokens, reset)")
                 .arg(what));
    }
}

} // namespace

Journey parseJourney(const QString &text, const QString &name, const QString &baseDir)
{
    // Matches a time limit at the very end of a line. A quoted text that ends in "within 5s" is
    // left alone, since its closing quote follows the s.
    static const QRegularExpression within(QStringLiteral("\\s+within\\s+(\\d+)(ms|s)$"));
    Journey journey;
    journey.name = name;
    bool started = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Counts blank and comment lines too, so the number matches what an editor shows.
        const int line = int(n + 1);
        QString source = lines[n].trimmed();
        if (source.isEmpty() || source.startsWith(QLatin1Char('#')))
            continue;
        JourneyStep step;
        step.line = line;
        // Saved before the time limit is cut off, so the step keeps its line as written.
        step.source = source;
        if (const auto m = within.match(source); m.hasMatch()) {
            const int amount = m.captured(1).toInt();
            // "within 5s" gives 5000 ms and "within 750ms" gives 750. The suffix is then removed,
            // or end() would reject it as unexpected tokens.
            step.timeout = std::chrono::milliseconds(m.captured(2) == QLatin1String("s") ? amount * 1000 : amount);
            source.truncate(m.capturedStart());
        }
        const LineReader r(tokenize(source, line), line);
        const QString verb = r.word(0, "the step");
        using K = JourneyStep::Kind;
        const bool beforeStart =
            verb == QLatin1String("profile") || verb == QLatin1String("hold") || verb == QLatin1String("store");
        if (beforeStart && started)
            fail(line, verb + QStringLiteral(" must come before start"));
        // sandbox is allowed on either side of start, so faults can be set up before the module
        // runs or changed midway.
        if (!beforeStart && !started && verb != QLatin1String("sandbox") && verb != QLatin1String("start"))
            fail(line, verb + QStringLiteral(" needs the module: put start before it"));

        if (verb == QLatin1String("profile")) {
            const QString file = resolve(baseDir, r.word(1, "the profile file"));
            if (!QFileInfo::exists(file))
                fail(line, QStringLiteral("no profile %1").arg(file));
            // Settles the profile for the whole journey and adds no step; a later profile line
            // replaces an earlier one.
            journey.profile = file;
            r.end(2);
            continue;
        }
        if (verb == QLatin1String("hold")) {
            journey.held.append(r.word(1, "the host method"));
            r.end(2);
            continue;
        }
        // Unlike profile and hold, store becomes a step of its own, placed ahead of start in the
        // list.
        if (verb == QLatin1String("store")) {
            r.keyword(1, "pending");
            r.keyword(2, "order");
            step.kind = K::storePendingOrder;
            step.json = valueOf(r.at(3, "the order"), baseDir, line);
            r.end(4);
        } else if (verb == QLatin1String("sandbox")) {
            step.kind = K::sandbox;
            parseSandbox(r, step, line);
        } else if (verb == QLatin1String("start")) {
            if (started)
                fail(line, QStringLiteral("the module is started once"));
            started = true;
            step.kind = K::start;
            r.end(1);
        } else if (verb == QLatin1String("wait")) {
            // Quoting decides between keyword and name: wait gone "Home" waits for Home to go,
            // while wait "gone" waits for something called gone.
            const bool word = !r.at(1, "the control").quoted;
            if (word && r.at(1, "the control").text == QLatin1String("still")) {
                step.kind = K::waitStill;
                r.end(2);
            } else {
                const bool gone = word && r.at(1, "the control").text == QLatin1String("gone");
                step.kind = gone ? K::waitGone : K::wait;
                step.target = r.quoted(gone ? 2 : 1, "the control or text");
                r.end(gone ? 3 : 2);
            }
        } else if (verb == QLatin1String("tap")) {
            step.kind = K::tap;
            step.target = r.quoted(1, "the control");
            r.end(2);
        } else if (verb == QLatin1String("type")) {
            step.kind = K::type;
            step.target = r.quoted(1, "the field");
            step.value = r.quoted(2, "the text");
            r.end(3);
        } else if (verb == QLatin1String("back")) {
            step.kind = K::back;
            r.end(1);
        } else if (verb == QLatin1String("scroll") || verb == QLatin1String("turn")) {
            step.kind = verb == QLatin1String("scroll") ? K::scroll : K::turn;
            step.target = r.quoted(1, verb == QLatin1String("scroll") ? "the list" : "the wheel picker");
            r.keyword(2, "to");
            step.value = r.quoted(3, verb == QLatin1String("scroll") ? "the item" : "the value");
            r.end(4);
        } else if (verb == QLatin1String("drag")) {
            step.kind = K::drag;
            step.target = r.quoted(1, "the control");
            r.keyword(2, "by");
            // Distances may be negative: drag "Sheet" by 0 -300 gives the point (0, -300).
            step.by = QPointF(r.number(3, "the x distance"), r.number(4, "the y distance"));
            r.end(5);
        } else if (verb == QLatin1String("expect")) {
            const QString what = r.word(1, "call, request, close, keyboard, field, pending or no");
            if (what == QLatin1String("no")) {
                r.keyword(2, "call");
                step.kind = K::expectNoCall;
                step.target = r.word(3, "the host method");
                r.end(4);
            } else if (what == QLatin1String("call")) {
                step.kind = K::expectCall;
                step.target = r.word(2, "the host method");
                step.json = r.size() > 3 ? valueOf(r.at(3, "the argument"), baseDir, line) : Json();
                r.end(4);
            } else if (what == QLatin1String("request")) {
                step.kind = K::expectRequest;
                // Upper case lets a journey write post or POST for the same method.
                step.target = r.word(2, "the HTTP method").toUpper();
                step.value = r.word(3, "the path");
                step.json = r.size() > 4 ? valueOf(r.at(4, "the body"), baseDir, line) : Json();
                r.end(5);
            } else if (what == QLatin1String("close")) {
                step.kind = K::expectClose;
                r.end(2);
            } else if (what == QLatin1String("keyboard")) {
                step.kind = K::expectKeyboard;
                // A bare none leaves the target empty to mean no field; "none" in quotes is a
                // field of that name.
                const bool none =
                    !r.at(2, "the field or none").quoted && r.at(2, "the field").text == QLatin1String("none");
                step.target = none ? QString() : r.quoted(2, "the field or none");
                r.end(3);
            } else if (what == QLatin1String("field")) {
                step.kind = K::expectField;
                step.target = r.quoted(2, "the field");
                step.value = r.quoted(3, "the text");
                r.end(4);
            } else if (what == QLatin1String("pending")) {
                r.keyword(2, "order");
                step.kind = K::expectPendingOrder;
                step.json = r.size() > 3 ? valueOf(r.at(3, "the order"), baseDir, line) : Json();
                r.end(4);
            } else {
                fail(line, QStringLiteral("expect call, expect request, expect close, expect keyboard, expect field, "
                                          "expect pending order or expect no call"));
            }
        } else if (verb == QLatin1String("answer") || verb == QLatin1String("send")) {
            step.kind = verb == QLatin1String("answer") ? K::answer : K::send;
            step.target = r.word(1, "the method");
            step.json = valueOf(r.at(2, "the value"), baseDir, line);
            r.end(3);
        } else if (verb == QLatin1String("pause")) {
            step.kind = K::pause;
            // The length of the pause is kept in timeout and replaces any limit set by a within
            // suffix.
            step.timeout = std::chrono::milliseconds(r.number(1, "the milliseconds"));
            r.end(2);
        } else if (verb == QLatin1String("audit")) {
            step.kind = K::audit;
            r.end(1);
        } else if (verb == QLatin1String("screenshot")) {
            step.kind = K::screenshot;
            step.value = r.word(1, "the file");
            r.end(2);
        } else {
            fail(line, QStringLiteral("unknown step %1").arg(verb));
        }
        journey.steps.append(step);
    }
    // Reached for an empty journey as well, and thrown without a line number because no single
    // line is at fault.
    if (!started)
        throw JourneyError("the journey never starts the module (no start step)");
    return journey;
}

Journey loadJourney(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw JourneyError("cannot read " + path.toStdString());
    const QFileInfo info(path);
    try {
        // The journey's own directory becomes the base for its profile and @file paths, so they do
        // not depend on the working directory.
        return parseJourney(QString::fromUtf8(file.readAll()), info.completeBaseName(), info.absolutePath());
    } catch (const JourneyError &e) {
        throw JourneyError(info.fileName().toStdString() + ": " + e.what());
    }
}

} // namespace corvela::host
