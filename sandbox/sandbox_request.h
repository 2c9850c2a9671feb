#pragma once
// One request to a stand-in back end and its answer, free of HTTP transport (SandboxServer
// translates), plus the small readers the back ends share for fixtures and request values.

#include "geo_math.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace corvela::sandbox {

using Json = nlohmann::ordered_json;

struct SandboxRequest
{
    QByteArray method;
    QStringList segments;                     // the decoded path segments, after any mount prefix
    QList<std::pair<QString, QString>> query; // decoded, in order
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QString> param(const QString &key) const;
    QByteArray header(const QByteArray &name) const;
    // "/a/b/c" from the segments.
    QString path() const;
};

struct SandboxReply
{
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    static SandboxReply json(const Json &value, int status = 200);
    static SandboxReply error(int status, const QString &message, const QString &field = QStringLiteral("message"));
};

// The string under `key`, or an empty text when it is absent or not a string.
QString textOf(const Json &j, const char *key);
std::string toStd(const QString &text);
// A fixture file from `dir` (":/sandbox/fixtures" when empty). Throws std::runtime_error naming it.
Json loadFixture(const QString &dir, const QString &name);
// A query or body value read as a float; nothing when absent or not a number.
std::optional<double> number(const std::optional<QString> &text);
std::optional<LatLng> pointOf(const Json &j, const char *latKey = "lat", const char *lngKey = "lng");
double nowSeconds();

} // namespace corvela::sandbox
