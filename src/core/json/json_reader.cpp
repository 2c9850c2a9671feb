#include "core/json/json_reader.h"

#include <cmath>
#include <limits>

namespace corvela {

namespace {

const char *kindName(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "list";
    case Json::value_t::string: return "text";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    case Json::value_t::number_float: return "float";
    default: return "nothing";
    }
}

QString fromUtf8(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Rejects nesting deeper than `maxDepth` before the recursive parser sees the text.
void checkDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                throw JsonReadError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

} // namespace

Json parseJson(std::string_view text, int maxDepth)
{
    checkDepth(text, maxDepth);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception &e) {
        throw JsonReadError(std::string("invalid JSON: ") + e.what());
    }
}

namespace {
// Depth-first search for the node at `target`, writing the path to it into `out`.
bool findPath(const Json &node, const Json *target, QString &out)
{
    if (&node == target)
        return true;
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
    return JsonReader(m_root, *it);
}

JsonReader JsonReader::at(std::string_view key) const
{
    requireObject();
    const auto it = m_value->find(key);
    if (it == m_value->end()) {
        const QString p = path();
        const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
        throw JsonReadError(((p.isEmpty() ? k : p + QLatin1Char('.') + k) + QStringLiteral(": required key is absent"))
                                .toStdString());
    }
    return JsonReader(m_root, *it); // a null member fails in the typed read that follows
}

#define CORVELA_OPT(Name, Type, As)                                                                                    \
    std::optional<Type> JsonReader::Name(std::string_view key) const                                                 \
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
