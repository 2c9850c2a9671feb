#pragma once
// Failures as values. `Error` is the recoverable kind (HTTP client, store, platform failures);
// anything else that escapes an operation is wrapped into a `PlainError` by handleException.

#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace corvela {

class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    ~Error() override = default;

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    // The text a back end wants the user to see, when the failure carries one.
    virtual std::optional<QString> serverMessage() const { return std::nullopt; }

    // A shared copy of the most derived type, so a caught error is kept as it is.
    virtual std::shared_ptr<const Error> share() const = 0;

private:
    QString m_message;
    QByteArray m_utf8;
};

using ErrorPtr = std::shared_ptr<const Error>;

// CRTP helper giving each error type its `share()`.
template<typename Derived, typename Base = Error> class ErrorOf : public Base
{
public:
    using Base::Base;
    ErrorPtr share() const override { return std::make_shared<Derived>(static_cast<const Derived &>(*this)); }
};

// A failure with nothing but a message: what non-recoverable errors are wrapped into.
class PlainError : public ErrorOf<PlainError>
{
public:
    using ErrorOf::ErrorOf;
};

// Turns the exception held by `current` into an error value: a recoverable `Error` is kept as it
// is; anything else (decoding errors, store errors, thrown texts) is wrapped into a PlainError
// whose message is the thrown thing's text.
ErrorPtr errorFromException(std::exception_ptr current);

// A platform service (host bridge, location, contacts) failed.
class PlatformError : public ErrorOf<PlatformError>
{
public:
    using ErrorOf::ErrorOf;
};

} // namespace corvela
