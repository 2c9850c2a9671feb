/*
 * Copies a JSON tree into nested QVariant values, depth first, and builds a RouteStop from the
 * resulting map. The host's locations go through both steps.
 */
#include "platform_channel/json_variant.h"

#include <limits>

namespace corvela {

QVariant jsonToVariant(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
        return qint64(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        const auto v = json.get<std::uint64_t>();
        // Above 2^63 - 1 a qint64 cannot hold the number, so it goes on as a double and may lose
        // its low digits: 2^63 + 1 becomes 2^63.
        if (v > std::uint64_t(std::numeric_limits<qint64>::max()))
            return double(v);
        return qint64(v);
    }
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(json.get<std::string>());
    case Json::value_t::array: {
        QVariantList list;
        for (const auto &element : json)
            list.append(jsonToVariant(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (const auto &[key, value] : json.items())
            map.insert(QString::fromStdString(key), jsonToVariant(value));
        return map;
    }
    case Json::value_t::binary:
        break;
    }
    return {};
}

} // namespace corvela

namespace corvela {

RouteStop routeStopFromHost(const JsonReader &json)
{
    // Checked first because toMap() on a list or a text gives an empty map, which would hide the
    // wrong shape from create.
    json.requireObject();
    return RouteStop::create(jsonToVariant(json.json()).toMap());
}

} // namespace corvela
