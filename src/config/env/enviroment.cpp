/*
 * Builds the endpoint set of one environment by joining fixed paths to the hosts in Settings.
 * create() picks the subclass by the env text, and the subclass constructor fills the inherited
 * fields. The object is then shared as const, so its holders cannot change an address.
 */
#include "config/env/enviroment.h"

#include "config/app_config.h"
#include "config/env/production_environment.h"
#include "config/env/staging_environment.h"
#include "config/env/uat_environment.h"
#include "config/settings.h"

namespace corvela {

ProductionEnvironmentConfig::ProductionEnvironmentConfig(const Settings &s)
{
    apiBaseUrl = s.productionApiHost;
    gatewayBaseUrl = s.gatewayHost;
    googlePlacesUrl = s.gatewayHost + QStringLiteral("/gplaces/ios");
    placesUrl = s.gatewayHost + QStringLiteral("/dplaces/ios");
    etaUrl = s.gatewayHost + QStringLiteral("/ml/ride_hailing_eta");
}

UatEnvironmentConfig::UatEnvironmentConfig(const Settings &s)
{
    // UAT has its own ride API and estimator but uses production's gateway and places services.
    // Copying them from a temporary production object keeps both in step when a production path
    // changes.
    const ProductionEnvironmentConfig production(s);
    apiBaseUrl = s.uatApiHost;
    gatewayBaseUrl = production.gatewayBaseUrl;
    googlePlacesUrl = production.googlePlacesUrl;
    placesUrl = production.placesUrl;
    etaUrl = s.uatEstimatorHost + QStringLiteral("/staging/api/v1/ride_hailing_eta");
}

StagingEnvironmentConfig::StagingEnvironmentConfig(const Settings &s)
{
    apiBaseUrl = s.stagingApiHost;
    gatewayBaseUrl = s.gatewayHost + QStringLiteral("/stg");
    googlePlacesUrl = s.stagingOperationsGatewayHost + QStringLiteral("/places");
    // Staging has one places service, whatever the source.
    placesUrl = googlePlacesUrl;
    etaUrl = s.stagingEstimatorHost + QStringLiteral("/staging/api/v1/ride_hailing_eta");
}

std::shared_ptr<const EnvironmentConfig> EnvironmentConfig::create(const QString &env, const Settings &settings)
{
    if (env == QLatin1String("prod"))
        return std::make_shared<ProductionEnvironmentConfig>(settings);
    if (env == QLatin1String("uat"))
        return std::make_shared<UatEnvironmentConfig>(settings);
    if (env == QLatin1String("stg"))
        return std::make_shared<StagingEnvironmentConfig>(settings);
    throw AppConfigError(QStringLiteral("Invalid env param"));
}

} // namespace corvela
