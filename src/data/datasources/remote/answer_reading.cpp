#include "data/datasources/remote/answer_reading.h"

namespace corvela {

QByteArray mediaTypeOf(const HttpResponse &response)
{
    for (const auto &[name, value] : response.headers) {
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            const qsizetype semicolon = value.indexOf(';');
            return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
        }
    }
    return {};
}

bool isJsonMediaType(const QByteArray &mediaType)
{
    return mediaType == "application/json" || mediaType == "text/json" || mediaType.endsWith("+json");
}

} // namespace corvela
