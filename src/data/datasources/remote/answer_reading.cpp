/*
 * Supplies what readAnswer needs once parsing has failed: the declared media type, whether it
 * means JSON, and the error for a truncated body.
 */
#include "data/datasources/remote/answer_reading.h"

#include "data/datasources/remote/traffic_log.h"

namespace corvela {

QByteArray mediaTypeOf(const HttpResponse &response)
{
    for (const auto &[name, value] : response.headers) {
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            // The first matching header decides: "Application/JSON; charset=utf-8" gives
            // "application/json".
            const qsizetype semicolon = value.indexOf(';');
            return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
        }
    }
    return {};
}

// Compares case-sensitively, so it expects the lower-case form mediaTypeOf returns.
bool isJsonMediaType(const QByteArray &mediaType)
{
    return mediaType == "application/json" || mediaType == "text/json" || mediaType.endsWith("+json");
}

HttpClientError answerCutShort(const HttpResponse &response)
{
    return HttpClientError(HttpClientError::Kind::Connection,
                           QStringLiteral("Body cut short (%1 bytes, the JSON unfinished): %2")
                               .arg(response.body.size())
                               .arg(TrafficLog::maskUrl(QUrl(response.url))));
}

} // namespace corvela
