#pragma once
// The one strict reader of JSON answers. Every fromJson reads through it, so a back end that
// breaks a record fails the whole answer with a message naming the key path, e.g.
// "features[3].properties.name: expected text, got null".
//
// Typing rules: integer refuses 5.0 and 5e3; float refuses 5; number accepts both; optional
// means absent or null. Coordinates (GeoJSON) also accept integers and numeric texts.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace corvela {

using Json = nlohmann::ordered_json;

// A JSON answer that is malformed or of the wrong shape. Not a recoverable `Error`: the
// repositories wrap it into a plain failure carrying this message.
class JsonReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// JSON text that ends inside its value, or holds none: it may have been cut short on the way.
class JsonEndedEarly : public JsonReadError
{
public:
    using JsonReadError::JsonReadError;
};

// Parses JSON text, keeping each object's key order, in time linear in the text. Throws
// JsonReadError for invalid JSON, invalid UTF-8, a key repeated within one object, or nesting
// deeper than `maxDepth` (deep input would otherwise exhaust the stack of recursive readers);
// JsonEndedEarly when the text ends before its value does.
Json parseJson(std::string_view text, int maxDepth = 256);

// The JSON kind of a decoded value ("null", "object", "list", "text", "boolean", "integer",
// "float"), for messages: the names a JSON writer knows, not the Qt types that carry them.
const char *jsonKindName(const QVariant &value);
inline Json parseJson(const QByteArray &text, int maxDepth = 256)
{
    return parseJson(std::string_view(text.constData(), size_t(text.size())), maxDepth);
}

// A JSON value together with its path from the root of the answer.
class JsonReader
{
public:
    // `root` must outlive the reader and every reader made from it.
    explicit JsonReader(const Json &root)
        : m_root(&root)
        , m_value(&root)
    {}

    const Json &json() const { return *m_value; }
    QString path() const;

    // --- the value itself ---
    QString asText() const;
    bool asBool() const;
    qint64 asInteger() const;
    double asFloat() const;
    double asNumber() const;
    double asCoordinate() const; // number or numeric text
    void requireObject() const;
    bool isNull() const { return m_value->is_null(); }

    template<typename F> auto asList(F &&read) const -> QList<decltype(read(std::declval<const JsonReader &>()))>
    {
        requireKind(Json::value_t::array, "list");
        QList<decltype(read(std::declval<const JsonReader &>()))> out;
        out.reserve(qsizetype(m_value->size()));
        for (const auto &element : *m_value)
            out.append(read(JsonReader(m_root, element)));
        return out;
    }

    // --- members of an object (the value must be an object) ---
    bool has(std::string_view key) const;      // present and not null
    JsonReader at(std::string_view key) const; // required: present (a null fails in the typed read)

    QString text(std::string_view key) const { return at(key).asText(); }
    std::optional<QString> optText(std::string_view key) const;
    bool boolean(std::string_view key) const { return at(key).asBool(); }
    std::optional<bool> optBoolean(std::string_view key) const;
    qint64 integer(std::string_view key) const { return at(key).asInteger(); }
    std::optional<qint64> optInteger(std::string_view key) const;
    double floating(std::string_view key) const { return at(key).asFloat(); }
    std::optional<double> optFloating(std::string_view key) const;
    double number(std::string_view key) const { return at(key).asNumber(); }
    std::optional<double> optNumber(std::string_view key) const;

    template<typename F> auto list(std::string_view key, F &&read) const
    {
        return at(key).asList(std::forward<F>(read));
    }
    template<typename F> auto optList(std::string_view key, F &&read) const
    {
        // Named in the body, where the class is complete (clang refuses it in the signature).
        using List = decltype(at(key).asList(std::forward<F>(read)));
        if (const auto member = optAt(key))
            return std::optional<List>(member->asList(std::forward<F>(read)));
        return std::optional<List>();
    }
    template<typename F> auto object(std::string_view key, F &&read) const
    {
        const JsonReader member = at(key);
        member.requireObject();
        return read(member);
    }
    template<typename F>
    auto optObject(std::string_view key, F &&read) const
        -> std::optional<decltype(read(std::declval<const JsonReader &>()))>
    {
        if (const auto member = optAt(key)) {
            member->requireObject();
            return read(*member);
        }
        return std::nullopt;
    }

    // The member when present and not null.
    std::optional<JsonReader> optAt(std::string_view key) const;

    [[noreturn]] void fail(const QString &what) const;

private:
    JsonReader(const Json *root, const Json &value)
        : m_root(root)
        , m_value(&value)
    {}
    void requireKind(Json::value_t kind, const char *name) const;
    [[noreturn]] void expected(const char *name) const;

    // The path is found from the root only when a failure is reported, so reading costs nothing
    // extra and readers stay valid on their own.
    const Json *m_root;
    const Json *m_value;
};

// Reads a whole JSON text with `read` applied to its root; every failure is a JsonReadError.
template<typename F> auto readJson(const QByteArray &text, F &&read)
{
    const Json root = parseJson(text);
    return read(JsonReader(root));
}

} // namespace corvela
