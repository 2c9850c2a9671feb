#include "data/datasources/remote/http_request.h"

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
    // Dots are encoded as well, so "." and ".." stay plain text instead of path steps.
    return QString::fromLatin1(QUrl::toPercentEncoding(value).replace('.', "%2E"));
}

QString jsonNumberText(double value)
{
    return QString::fromStdString(Json(value).dump());
}

} // namespace corvela
