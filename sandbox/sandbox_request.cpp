/*
 * Holds the transport-free request and reply helpers: look-ups by name, JSON replies, and fixture
 * and number readers that turn bad input into an empty result or a named exception.
 */
#include "sandbox_request.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <stdexcept>

namespace corvela::sandbox {

std::optional<QString> SandboxRequest::param(const QString &key) const
{
    // The first of several equal keys wins; an engaged empty text means the key is there without a
    // value.
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

QByteArray SandboxRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

QString SandboxRequest::path() const
{
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

SandboxReply SandboxReply::json(const Json &value, int status)
{
    return SandboxReply{status, QByteArray::fromStdString(value.dump()), {}};
}

SandboxReply SandboxReply::error(int status, const QString &message, const QString &field)
{
    // A 404 with the default field gives {"message": "...", "code": "SANDBOX_404"}.
    Json body = Json::object();
    body[toStd(field)] = toStd(message);
    body["code"] = "SANDBOX_" + std::to_string(status);
    return json(body, status);
}

QString textOf(const Json &j, const char *key)
{
    // On a value that is not an object, find gives end(), so the result is empty rather than an
    // exception.
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

Json loadFixture(const QString &dir, const QString &name)
{
    const QString path = (dir.isEmpty() ? QStringLiteral(":/sandbox/fixtures") : dir) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("sandbox fixture " + path.toStdString() + ": " + file.errorString().toStdString());
    try {
        return Json::parse(file.readAll().toStdString());
    } catch (const Json::exception &e) {
        // Rethrown with the path, since the parser's own message does not say which fixture is
        // broken.
        throw std::runtime_error("sandbox fixture " + path.toStdString() + ": " + e.what());
    }
}

std::optional<double> number(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double v = text->toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

std::optional<LatLng> pointOf(const Json &j, const char *latKey, const char *lngKey)
{
    // The presence tests come first because operator[] on a const object must not be given a
    // missing key.
    if (!j.is_object() || !j.contains(latKey) || !j.contains(lngKey) || !j[latKey].is_number() ||
        !j[lngKey].is_number())
        return std::nullopt;
    return LatLng{j[latKey].get<double>(), j[lngKey].get<double>()};
}

double nowSeconds()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

} // namespace corvela::sandbox
