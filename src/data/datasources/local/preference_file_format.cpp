/*
 * Converts between the map QSettings works on and a JSON object, and registers the pair of
 * callbacks as a format. Reading and writing each walk the top-level keys and hand the values to
 * fromJson or toJson, which call themselves for lists and objects. Either callback answers false
 * to report failure, and a value that cannot be converted fails the whole write.
 */
#include "data/datasources/local/preference_file_format.h"

#include "core/json/json_reader.h"

#include <QIODevice>

#include <limits>
#include <optional>

namespace corvela {

namespace {

QVariant fromJson(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case Json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_unsigned: {
        // The reader takes every whole number written without a sign as unsigned.
        const quint64 number = value.get<quint64>();
        // Gives whole numbers one type wherever they fit: 9223372036854775807 becomes a qint64,
        // while 9223372036854775808 stays a quint64.
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return QVariant::fromValue(qint64(number));
        return QVariant::fromValue(number);
    }
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::array: {
        QVariantList list;
        for (const Json &element : value)
            list.append(fromJson(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), fromJson(it.value()));
        return map;
    }
    // A JSON null becomes a variant holding nullptr, which toJson turns back into null.
    default:
        return QVariant::fromValue(nullptr);
    }
}

// Nothing for a value JSON cannot hold as it is.
std::optional<Json> toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return Json(value.toString().toStdString());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Json(value.toLongLong());
    // The sign of the type is not kept for small values: an unsigned 5 is written as 5 and read
    // back as a qint64.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Json(value.toULongLong());
    case QMetaType::Double:
        return Json(value.toDouble());
    case QMetaType::Bool:
        return Json(value.toBool());
    case QMetaType::Nullptr:
        return Json(nullptr);
    // A QStringList is written like any list, so it is read back as a QVariantList of texts.
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (const QVariant &element : value.toList()) {
            std::optional<Json> item = toJson(element);
            // One unsupported element rejects the list, and through the recursion everything
            // around it, rather than being dropped silently.
            if (!item)
                return std::nullopt;
            list.push_back(std::move(*item));
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            std::optional<Json> item = toJson(it.value());
            if (!item)
                return std::nullopt;
            object[it.key().toStdString()] = std::move(*item);
        }
        return object;
    }
    // Includes an invalid QVariant, which is not the same as one holding nullptr.
    default:
        return std::nullopt;
    }
}

bool readPreferences(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray text = device.readAll();
    // A blank file counts as a store without keys, not as a damaged one.
    if (text.trimmed().isEmpty())
        return true;
    try {
        const Json root = parseJson(text);
        // Valid JSON such as [1] is still refused, since only an object has keys to read.
        if (!root.is_object())
            return false;
        for (auto it = root.begin(); it != root.end(); ++it)
            map.insert(QString::fromStdString(it.key()), fromJson(it.value()));
        return true;
    } catch (const JsonReadError &) {
        return false;
    }
}

bool writePreferences(QIODevice &device, const QSettings::SettingsMap &map)
{
    Json root = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        std::optional<Json> value = toJson(it.value());
        // Returns before the device is touched, as the text is written only once every value has
        // been converted.
        if (!value)
            return false;
        // A key such as "a/b" becomes one member of that name, not an object within an object.
        root[it.key().toStdString()] = std::move(*value);
    }
    const std::string text = root.dump(2) + '\n';
    return device.write(text.data(), qint64(text.size())) == qint64(text.size());
}

} // namespace

QSettings::Format preferenceFileFormat()
{
    // Each registration takes one of the few custom format slots of QSettings, so the static keeps
    // the first result for all later calls.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readPreferences, writePreferences);
    return format;
}

} // namespace corvela
