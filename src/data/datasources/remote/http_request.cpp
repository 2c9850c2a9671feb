#include "data/datasources/remote/http_request.h"

#include "core/error.h"
#include "core/json/json_reader.h"

#include <QUrl>

namespace corvela {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.removeIf([&](const HttpHeader &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QString pathSegment(const QString &value)
{
    // URLs decode %2E, so "." and ".." would travel as path steps: they are refused instead,
    // like an empty value, which would address the collection itself.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String(".."))
        throw PlainError(QStringLiteral("Invalid path parameter \"%1\"").arg(value));
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString jsonNumberText(double value)
{
    return QString::fromStdString(Json(value).dump());
}

} // namespace corvela
