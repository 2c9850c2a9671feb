#pragma once
// Deployment settings of the module: endpoint hosts, service keys, asset addresses, the HTTP
// deadline.
// Defaults are compiled in (res/config/settings.json); the JSON file named by the environment
// variable CORVELA_SETTINGS overrides any key.

#include <QString>

#include <stdexcept>

namespace corvela {

struct Settings
{
    QString productionApiHost;
    QString uatApiHost;
    QString stagingApiHost;
    QString gatewayHost;
    QString stagingOperationsGatewayHost;
    QString uatEstimatorHost;
    QString stagingEstimatorHost;
    QString placesKey;
    QString geocodingKey;
    QString defaultDriverAvatar;
    QString mapTileUrl;      // XYZ template with {z} {x} {y}; empty = no tiles
    QString mapTileCacheDir; // empty = the platform cache location
    // An HTTP exchange may last its connect and receive time-outs plus this margin, in all.
    int httpDeadlineMarginMs = 60000;

    // The settings of this process, loaded on first use. Throws SettingsError when a file is
    // unreadable or malformed; the message names the file and the key.
    static const Settings &current();
    // Loads defaults plus the override file (empty path = no override). Throws SettingsError.
    static Settings load(const QString &overridePath);
    // Replaces the process settings (tests and the development host).
    static void setCurrent(const Settings &settings);
};

class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace corvela
