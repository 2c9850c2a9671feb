/*
 * Turns the host's JSON into the AppConfig of the run, or throws so that no half-read one reaches
 * the caller. The environment comes first, so an unknown "env" is reported before a missing token.
 */
#include "config/app_config.h"

#include "config/settings.h"
#include "core/extensions/string_extension.h"

namespace corvela {

AppConfig AppConfig::create(const Json &json, const Settings &settings, const QString &deviceLocaleName)
{
    const JsonReader r(json);
    AppConfig c;
    c.envConfig = EnvironmentConfig::create(r.text("env"), settings);
    c.token = r.text("token");
    c.refreshToken = r.optText("refresh_token");
    c.userId = r.optText("user_id");
    c.userName = r.optText("user_name");
    c.promoCode = r.optText("promo_code");
    c.userAgent = r.optText("user_agent");
    // A missing "language" leaves the choice to the device: "fr_FR" gives Vietnamese, "en_US"
    // English.
    c.language = languageFromConfig(r.optText("language"), deviceLocaleName);
    // Both go out as header values on every request: a line break in one would add headers.
    if (hasControlCharacters(c.token))
        throw AppConfigError(QStringLiteral("\"token\" holds control characters"));
    if (c.userAgent && hasControlCharacters(*c.userAgent))
        throw AppConfigError(QStringLiteral("\"user_agent\" holds control characters"));
    return c;
}

std::optional<QString> AppConfig::getPendingPromoCode()
{
    // Empties the member in the same step that returns it, so a second call gives nullopt.
    return std::exchange(promoCode, std::nullopt);
}

QLocale getLocaleFromConfig(const AppConfig &config)
{
    return config.language == Language::vi ? QLocale(QLocale::Vietnamese) : QLocale(QLocale::English);
}

} // namespace corvela
