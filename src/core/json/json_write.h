/*
 * Overloads that turn a Qt or plain value into a Json value, with the optional template handing a
 * present value on to the overload for its type.
 */
#pragma once
// Writing record fields into wire bodies: absent values become JSON null.

#include "core/json/json_reader.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvela {

inline Json toJsonValue(const QString &text)
{
    return Json(text.toStdString());
}
inline Json toJsonValue(const QStringList &texts)
{
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    Json out = Json::array();
    for (const auto &t : texts)
        out.push_back(t.toStdString());
    return out;
}
inline Json toJsonValue(double number)
{
    return Json(number);
}
inline Json toJsonValue(qint64 number)
{
    return Json(number);
}
inline Json toJsonValue(bool flag)
{
    return Json(flag);
}

template<typename T> Json toJsonValue(const std::optional<T> &value)
{
    return value ? toJsonValue(*value) : Json(nullptr);
}

} // namespace corvela
