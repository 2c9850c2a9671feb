#pragma once
// The host's configuration of this run. One shared instance; only the token refresh, the
// host's create-order request and getPendingPromoCode change it.

#include "config/env/enviroment.h"
#include "config/language.h"
#include "core/error.h"
#include "core/json/json_reader.h"

#include <optional>

namespace corvela {

class AppConfigError : public ErrorOf<AppConfigError>
{
public:
    using ErrorOf::ErrorOf;
};

struct Settings;

struct AppConfig
{
    std::shared_ptr<const EnvironmentConfig> envConfig;
    QString token;
    std::optional<QString> refreshToken;
    std::optional<QString> userId; // the user's mobile number
    std::optional<QString> userName;
    std::optional<QString> promoCode;
    std::optional<QString> userAgent;
    Language language = Language::en;

    // Reads the host's JSON object. Throws AppConfigError ("Invalid env param" for an unknown
    // env; a "token" or "user_agent" holding control characters, which would end the header
    // line they are sent in) or JsonReadError for a missing or mistyped key.
    static AppConfig create(const Json &json, const Settings &settings,
                            const QString &deviceLocaleName = QLocale::system().name());

    // Hands the promo code out once.
    std::optional<QString> getPendingPromoCode();
};

// The locale of the user-interface language.
QLocale getLocaleFromConfig(const AppConfig &config);

} // namespace corvela
