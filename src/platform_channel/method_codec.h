#pragma once
// The binary encoding of method-call values shared with native hosts (see
// include/corvela/ride_module.h for the byte layout). Values are QVariant: null (an invalid
// QVariant), bool, qint64, double, QString, QVariantList and QVariantMap.

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <stdexcept>

namespace corvela {

// A buffer that cannot be decoded, or a value that cannot be encoded. `code()` is one of the
// CORVELA_ERR_* codes.
class MethodCodecError : public std::runtime_error
{
public:
    MethodCodecError(int code, const char *what)
        : std::runtime_error(what)
        , m_code(code)
    {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Throws MethodCodecError (CORVELA_ERR_INVALID_ARGUMENT) for a type outside the list above or
// for nesting deeper than allowed.
QByteArray encodeMethodValue(const QVariant &value);

// Throws MethodCodecError for a malformed buffer; never reads outside `data`.
QVariant decodeMethodValue(QByteArrayView data);

} // namespace corvela
