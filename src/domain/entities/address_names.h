#pragma once
// Splitting a one-line address at its first comma into a short name and a detail line.

#include <QString>

namespace corvela {

// The part before the first comma, trimmed; "" when there is no comma.
inline QString nameAddress(const QString &text)
{
    const auto comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : text.left(comma).trimmed();
}

// The part after the first comma, trimmed; the whole text, trimmed, when there is no comma.
inline QString detailAddress(const QString &text)
{
    const auto comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? text.trimmed() : text.mid(comma + 1).trimmed();
}

} // namespace corvela
