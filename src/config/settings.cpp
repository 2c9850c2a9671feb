/*
 * Builds settings in layers: the compiled-in JSON is applied first, then an override file or a
 * host's text, each over the same object. A file that cannot be opened and JSON that cannot be
 * read both end in a SettingsError naming the source. The process-wide copy sits in one slot,
 * filled by the first current() unless setCurrent() came before.
 */
#include "config/settings.h"

#include "core/json/json_reader.h"

#include <QFile>
#include <QStandardPaths>

#include <optional>

namespace corvela {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("settings file %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

// Members are written one by one, so a failure midway leaves `s` partly changed; load and loadText
// pass a local that the exception discards.
void apply(Settings &s, const QString &path, const QByteArray &text)
{
    try {
        const Json root = parseJson(text);
        const JsonReader r(root);
        r.requireObject();
        const std::pair<const char *, QString Settings::*> keys[] = {
            {"production_api_host", &Settings::productionApiHost},
            {"uat_api_host", &Settings::uatApiHost},
            {"staging_api_host", &Settings::stagingApiHost},
            {"gateway_host", &Settings::gatewayHost},
            {"staging_operations_gateway_host", &Settings::stagingOperationsGatewayHost},
            {"uat_estimator_host", &Settings::uatEstimatorHost},
            {"staging_estimator_host", &Settings::stagingEstimatorHost},
            {"places_key", &Settings::placesKey},
            {"geocoding_key", &Settings::geocodingKey},
            {"default_driver_avatar", &Settings::defaultDriverAvatar},
            {"map_tile_url", &Settings::mapTileUrl},
            {"map_tile_cache_dir", &Settings::mapTileCacheDir},
            {"data_dir", &Settings::dataDir},
        };
        for (const auto &[key, member] : keys) {
            if (auto value = r.optText(key))
                s.*member = *value;
        }
        if (const auto margin = r.optInteger("http_deadline_margin_ms")) {
            // Checked before the cast to int: 0 and 86400000 pass, -1 and 86400001 do not.
            if (*margin < 0 || *margin > 86400000)
                r.at("http_deadline_margin_ms").fail(QStringLiteral("expected milliseconds from 0 to 86400000"));
            s.httpDeadlineMarginMs = int(*margin);
        }
    } catch (const JsonReadError &e) {
        throw SettingsError(
            QStringLiteral("settings file %1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
    }
}

std::optional<Settings> &slot()
{
    static std::optional<Settings> settings;
    return settings;
}

} // namespace

Settings Settings::load(const QString &overridePath)
{
    Settings s;
    const QString defaults = QStringLiteral(":/res/config/settings.json");
    apply(s, defaults, readFile(defaults));
    if (!overridePath.isEmpty())
        apply(s, overridePath, readFile(overridePath));
    return s;
}

Settings Settings::loadText(const QByteArray &json, const QString &source)
{
    // The empty path means defaults only: CORVELA_SETTINGS plays no part here.
    Settings s = load({});
    apply(s, source, json);
    return s;
}

QString Settings::dataFolder() const
{
    return dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dataDir;
}

const Settings &Settings::current()
{
    auto &s = slot();
    // An unset variable reads as an empty path. If load throws, the slot stays empty and the next
    // call tries again.
    if (!s)
        s = load(qEnvironmentVariable("CORVELA_SETTINGS"));
    return *s;
}

void Settings::setCurrent(const Settings &settings)
{
    // Once filled, the slot is assigned in place, so references from current() then show the new
    // values.
    slot() = settings;
}

} // namespace corvela
