/*
 * Prefers a non-empty server message; a null error, an absent message and an empty one all reach
 * the localized fallback.
 */
#include "presentation/utils/error_text.h"

#include "presentation/localization.h"

namespace corvela {

QString errorText(const ErrorPtr &error, const Localization &localization)
{
    if (error) {
        const auto server = error->serverMessage();
        if (server && !server->isEmpty())
            return *server;
    }
    return localization.text(QStringLiteral("something_went_wrong"));
}

} // namespace corvela
