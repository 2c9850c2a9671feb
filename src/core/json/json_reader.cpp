/*
 * Turns JSON text into a document tree and reads typed values out of it, throwing on the first
 * mismatch. Parser events drive a builder that keeps a stack of open containers and attaches each
 * value to the innermost one. Readers are pairs of pointers into the finished tree, the root and
 * the current value, so they copy nothing and need the tree to stay in place. The key path in a
 * message is searched for from the root when a read fails.
 */
#include "core/json/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace corvela {

const char *jsonKindName(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return "null";
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return "object";
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return "list";
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return "text";
    case QMetaType::Bool:
        return "boolean";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return "integer";
    case QMetaType::Double:
    case QMetaType::Float:
        return "float";
    default:
        return "value";
    }
}

namespace {

// Gives the same words as jsonKindName, but for parsed values. The default covers binary and
// discarded values, which JSON text does not produce.
const char *kindName(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "object";
    case Json::value_t::array:
        return "list";
    case Json::value_t::string:
        return "text";
    case Json::value_t::boolean:
        return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    case Json::value_t::number_float:
        return "float";
    default:
        return "nothing";
    }
}

QString fromUtf8(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Builds the document from parser events. The library's own builder checks each new key against
// every earlier key of its object, which makes one wide object cost the square of its member
// count; here a key is checked against a hash set of its object's keys, and members are appended
// in arrival order. A repeated key makes the text malformed: which of two values was meant is
// unknowable. Nesting is limited while parsing: the parser itself does not recurse, but deep
// documents would exhaust the stack of recursive readers later.
class DocumentBuilder
{
public:
    DocumentBuilder(int maxDepth, std::size_t size)
        : m_maxDepth(maxDepth)
        , m_size(size)
    {}

    // Moves the document out, so it is called once, after parsing has finished.
    Json take() { return std::move(m_root); }

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string &) { return add(Json(value)); }
    bool string(std::string &value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t)
    {
        open(Json::object());
        return true;
    }
    // Refuses a key its object already holds. The first eight keys are compared with the members
    // directly; the ninth finds eight members, copies their keys into the set and then inserts
    // itself. From there each insert both tests and records, so the set stays in step with the
    // members.
    bool key(std::string &key)
    {
        Frame &frame = m_open.back();
        const auto &members = frame.value->get_ref<const Json::object_t &>();
        bool repeated = false;
        if (members.size() < indexFrom) {
            repeated = std::any_of(members.begin(), members.end(), [&](const auto &m) { return m.first == key; });
        } else {
            if (frame.keys.empty()) {
                for (const auto &member : members)
                    frame.keys.insert(member.first);
            }
            repeated = !frame.keys.insert(key).second;
        }
        if (repeated)
            throw JsonReadError("invalid JSON: duplicate key \"" + key + '"');
        // Held until the value arrives. One slot serves all levels, because place() uses it up
        // before a nested object can report keys of its own.
        m_key = std::move(key);
        return true;
    }
    bool end_object()
    {
        // Drops just the bookkeeping: the object was already put into its parent when it was
        // opened.
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        open(Json::array());
        return true;
    }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }

    // Tells cut-off text from wrong text by where the parser stopped. An empty text fails at
    // position 1 with size 0, so it ended early; "{]" fails at position 2 with size 2, so it is
    // plainly invalid.
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e)
    {
        // The position counts the characters read, the end of the input included.
        if (position > m_size)
            throw JsonEndedEarly(std::string("invalid JSON: ") + e.what());
        throw JsonReadError(std::string("invalid JSON: ") + e.what());
    }

private:
    // Small objects are searched directly; larger ones get a key index on first need.
    static constexpr std::size_t indexFrom = 8;

    struct Frame
    {
        // Points into the tree under m_root; the frame does not own it.
        Json *value;
        std::unordered_set<std::string> keys;
    };

    // Places `value` where the parser stands and answers where it went.
    Json *place(Json &&value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        // Scalars are never pushed on the stack, so the innermost open value is either an array or
        // an object.
        Json &parent = *m_open.back().value;
        if (parent.is_array()) {
            auto &elements = parent.get_ref<Json::array_t &>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        // Appended past the map's own insert, which would search every member again.
        auto &members = parent.get_ref<Json::object_t &>();
        // Skipping that search relies on key() having refused duplicates already.
        members.Container::emplace_back(std::move(m_key), std::move(value));
        return &members.back().second;
    }
    bool add(Json &&value)
    {
        place(std::move(value));
        return true;
    }
    void open(Json &&container)
    {
        // Tested before the push: with a limit of 256, the 256th nested container is accepted and
        // the 257th throws. Scalars do not count as a level.
        if (int(m_open.size()) >= m_maxDepth)
            throw JsonReadError("JSON nested deeper than " + std::to_string(m_maxDepth) + " levels");
        // The parent does not grow while this child is open, so the pointer stays valid.
        m_open.push_back(Frame{place(std::move(container)), {}});
    }

    int m_maxDepth;
    std::size_t m_size;
    Json m_root;
    // The containers still open, outermost first; empty before the root arrives and again once it
    // closes.
    std::vector<Frame> m_open;
    std::string m_key;
};

} // namespace

Json parseJson(std::string_view text, int maxDepth)
{
    DocumentBuilder builder(maxDepth, text.size());
    // The result can be ignored because every handler returns true or throws. Text left over after
    // the value is also reported through parse_error.
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.take();
}

namespace {
// Depth-first search for the node at `target`, writing the path to it into `out`.
bool findPath(const Json &node, const Json *target, QString &out)
{
    // Compares addresses, not contents, so an equal value elsewhere in the tree is not mistaken
    // for the target.
    if (&node == target)
        return true;
    // Cutting back to this length undoes a failed branch, its dot or brackets included: after
    // trying "items[0]" the text returns to "items" before "[1]" is added.
    const auto mark = out.size();
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!out.isEmpty())
                out += QLatin1Char('.');
            out += fromUtf8(it.key());
            if (findPath(it.value(), target, out))
                return true;
            out.truncate(mark);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            out += QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (findPath(node[i], target, out))
                return true;
            out.truncate(mark);
        }
    }
    return false;
}
} // namespace

QString JsonReader::path() const
{
    // Stays empty when the value is the root itself, which fail() then shows as "(root)".
    QString out;
    findPath(*m_root, m_value, out);
    return out;
}

void JsonReader::fail(const QString &what) const
{
    const QString p = path();
    throw JsonReadError(((p.isEmpty() ? QStringLiteral("(root)") : p) + QStringLiteral(": ") + what).toStdString());
}

void JsonReader::expected(const char *name) const
{
    fail(QStringLiteral("expected %1, got %2").arg(QLatin1String(name), QLatin1String(kindName(*m_value))));
}

void JsonReader::requireKind(Json::value_t kind, const char *name) const
{
    // Compares the exact type tag. That suits objects and arrays, but numbers are spread over
    // three tags, so the numeric reads test with the is_number functions instead.
    if (m_value->type() != kind)
        expected(name);
}

void JsonReader::requireObject() const
{
    requireKind(Json::value_t::object, "object");
}

QString JsonReader::asText() const
{
    if (!m_value->is_string())
        expected("text");
    return fromUtf8(m_value->get_ref<const std::string &>());
}

bool JsonReader::asBool() const
{
    if (!m_value->is_boolean())
        expected("boolean");
    return m_value->get<bool>();
}

qint64 JsonReader::asInteger() const
{
    // Tested first because the parser stores non-negative integers as unsigned and
    // is_number_integer() accepts those too. 9223372036854775807 passes; one more would not fit
    // qint64 and fails as out of range.
    if (m_value->is_number_unsigned()) {
        const auto u = m_value->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            fail(QStringLiteral("integer out of range"));
        return qint64(u);
    }
    if (!m_value->is_number_integer())
        expected("integer");
    return m_value->get<std::int64_t>();
}

double JsonReader::asFloat() const
{
    if (!m_value->is_number_float())
        expected("float");
    return m_value->get<double>();
}

double JsonReader::asNumber() const
{
    if (!m_value->is_number())
        expected("number");
    // An integer beyond 2^53 may be rounded here, as a double cannot hold each one exactly.
    return m_value->get<double>();
}

double JsonReader::asCoordinate() const
{
    if (m_value->is_number())
        return m_value->get<double>();
    if (m_value->is_string()) {
        bool ok = false;
        const double v = fromUtf8(m_value->get_ref<const std::string &>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            return v;
        fail(QStringLiteral("expected a numeric text"));
    }
    expected("number");
}

bool JsonReader::has(std::string_view key) const
{
    // A value that is not an object throws here; false is the answer just for an absent or null
    // member.
    requireObject();
    const auto it = m_value->find(key);
    return it != m_value->end() && !it->is_null();
}

std::optional<JsonReader> JsonReader::optAt(std::string_view key) const
{
    requireObject();
    const auto it = m_value->find(key);
    if (it == m_value->end() || it->is_null())
        return std::nullopt;
    // Passes the root on, so a failure in the member still names its full path.
    return JsonReader(m_root, *it);
}

JsonReader JsonReader::at(std::string_view key) const
{
    requireObject();
    const auto it = m_value->find(key);
    if (it == m_value->end()) {
        // There is no node to search for, so the parent's path is extended by hand: "id" absent
        // from the third item gives "items[2].id: required key is absent".
        const QString p = path();
        const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
        throw JsonReadError(
            ((p.isEmpty() ? k : p + QLatin1Char('.') + k) + QStringLiteral(": required key is absent")).toStdString());
    }
    return JsonReader(m_root, *it); // a null member fails in the typed read that follows
}

// Defines one optional getter per line below. Absent and null give nullopt, but a member of the
// wrong type still throws: optInteger on the text "5" fails.
#define CORVELA_OPT(Name, Type, As)                                                                                    \
    std::optional<Type> JsonReader::Name(std::string_view key) const                                                   \
    {                                                                                                                  \
        if (const auto member = optAt(key))                                                                            \
            return member->As();                                                                                       \
        return std::nullopt;                                                                                           \
    }
CORVELA_OPT(optText, QString, asText)
CORVELA_OPT(optBoolean, bool, asBool)
CORVELA_OPT(optInteger, qint64, asInteger)
CORVELA_OPT(optFloating, double, asFloat)
CORVELA_OPT(optNumber, double, asNumber)
#undef CORVELA_OPT

} // namespace corvela
