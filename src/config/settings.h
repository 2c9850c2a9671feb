#pragma once
// Deployment settings of the module: endpoint hosts, service keys, asset addresses, the HTTP
// deadline.
// Defaults are compiled in (res/config/settings.json); the JSON file named by the environment
// variable CORVELA_SETTINGS, or the JSON a native host gives, overrides any key.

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
    QString dataDir;         // the module's store and preferences; empty = the platform data location
    // An HTTP exchange may last its connect and receive time-outs plus this margin, in all.
    int httpDeadlineMarginMs = 60000;

    // Where the module keeps its store and preferences: `dataDir`, else the application's data
    // location.
    QString dataFolder() const;

    // The settings of this process, loaded on first use. Throws SettingsError when a file is
    // unreadable or malformed; the message names the file and the key.
    static const Settings &current();
    // Loads defaults plus the override file (empty path = no override). Throws SettingsError.
    static Settings load(const QString &overridePath);
    // Loads defaults plus the keys of `json`, a JSON object as the override file holds (a host
    // app hands its settings over this way). Throws SettingsError naming `source`.
    static Settings loadText(const QByteArray &json, const QString &source);
    // Replaces the process settings (tests and the development host).
    static void setCurrent(const Settings &settings);
};

class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace corvela
