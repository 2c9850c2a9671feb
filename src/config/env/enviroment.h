#pragma once
// The endpoint set of one back-end environment, selected by the host's "env" value.
// The file name's spelling "enviroment" is the established one and kept on purpose.

#include <QString>

#include <memory>

namespace corvela {

struct Settings;

class EnvironmentConfig
{
public:
    virtual ~EnvironmentConfig() = default;

    QString apiBaseUrl;      // ride API and the HTTP client's base
    QString gatewayBaseUrl;  // reverse geocoding and nearby places
    QString googlePlacesUrl; // places service for source "google"
    QString placesUrl;       // places service for every other source
    QString etaUrl;          // complete address of the arrival-time estimator

    // "prod", "uat" or "stg" (exact case); anything else throws AppConfigError("Invalid env param").
    static std::shared_ptr<const EnvironmentConfig> create(const QString &env, const Settings &settings);
};

} // namespace corvela
