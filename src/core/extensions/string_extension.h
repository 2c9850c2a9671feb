#pragma once

#include <QString>

#include <algorithm>

namespace corvela {

// The last 4 characters of a text of at least 4; "" otherwise (card number endings).
inline QString takeLast(const QString &text)
{
    return text.size() >= 4 ? text.right(4) : QString();
}

// Whether the text holds a control character (C0 or DEL): one inside an HTTP header value
// would end its line early and let the rest pose as headers of its own.
inline bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// At most `limit` characters of `text`, cut at a character's edge: a character outside the
// Basic Multilingual Plane (an emoji) counts once and is never split into half a surrogate pair.
inline QString clippedToCharacters(const QString &text, qsizetype limit)
{
    qsizetype units = 0;
    for (qsizetype characters = 0; units < text.size() && characters < limit; ++characters)
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    return text.left(units);
}

} // namespace corvela
