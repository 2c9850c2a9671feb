#include "config/app_config.h"

#include "config/settings.h"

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
    c.language = languageFromConfig(r.optText("language"), deviceLocaleName);
    return c;
}

std::optional<QString> AppConfig::getPendingPromoCode()
{
    return std::exchange(promoCode, std::nullopt);
}

QLocale getLocaleFromConfig(const AppConfig &config)
{
    return config.language == Language::vi ? QLocale(QLocale::Vietnamese) : QLocale(QLocale::English);
}

} // namespace corvela
