#pragma once

#include <QString>
#include <QStringList>

#include <concepts>

namespace corvela {

// "[" + the elements joined by "," without spaces + "]" (analytics list values).
inline QString toArrayString(const QStringList &list)
{
    return QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']');
}

template<typename Container>
requires std::integral<typename Container::value_type> QString toArrayString(const Container &list)
{
    QStringList texts;
    for (const auto &v : list)
        texts.append(QString::number(v));
    return toArrayString(texts);
}

} // namespace corvela
