#pragma once

#include <QString>

namespace corvela {

// The last 4 characters of a text of at least 4; "" otherwise (card number endings).
inline QString takeLast(const QString &text)
{
    return text.size() >= 4 ? text.right(4) : QString();
}

} // namespace corvela
