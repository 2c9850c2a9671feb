#pragma once
// JSON written with single quotes in tests: j("{'a':1}") == "{\"a\":1}".
// (Keeps JSON out of raw string literals, which moc does not parse reliably.)

#include <QByteArray>

namespace corvela::test {

inline QByteArray j(const char *text)
{
    QByteArray out(text);
    out.replace('\'', '"');
    return out;
}

} // namespace corvela::test
