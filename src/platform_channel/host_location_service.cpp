/*
 * Gets the phone's location and its permission by calling the host's device channel. Permission
 * names and positions are wrapped in a small JSON object and read by FixedLocationService's
 * parser. A position that parses is stored, announced through positionUpdated and returned, while
 * a missing or malformed one is thrown as PlatformError and leaves the stored one unchanged.
 */
#include "platform_channel/host_location_service.h"

#include "core/async/detached.h"
#include "core/logger.h"
#include "core/platform/fixed_location_service.h"
#include "platform_channel/host_device_channel.h"

namespace corvela {

namespace {

MethodChannel device()
{
    return HostDeviceChannel::channel();
}

// The permission a host names, read as a profile names it.
LocationPermission permissionNamed(const QString &name)
{
    const Json device{{"permission", name.toStdString()}};
    return FixedLocationService::deviceFromJson(JsonReader(device)).permission;
}

QCoro::Task<LocationPermission> askPermission(QString method)
{
    return HostDeviceChannel::askPermission<LocationPermission>(std::move(method), permissionNamed);
}

} // namespace

QCoro::Task<LocationPermission> HostLocationService::checkPermission()
{
    auto asking = askPermission(QStringLiteral("checkLocationPermission"));
    co_return co_await asking;
}

QCoro::Task<LocationPermission> HostLocationService::requestPermission()
{
    auto asking = askPermission(QStringLiteral("requestLocationPermission"));
    co_return co_await asking;
}

QCoro::Task<DevicePosition> HostLocationService::getCurrentPosition(std::chrono::milliseconds timeLimit)
{
    const OwnerGuard guard(this);
    // The limit is handed to the host as a plain count, so 10 seconds goes out as 10000; no timer
    // is started here.
    auto asking = device().invokeMethod(QStringLiteral("getCurrentPosition"), QVariant(qint64(timeLimit.count())));
    const QVariant answer = co_await asking;
    // No position can arrive as an invalid QVariant, a null pointer value or the text null, with
    // or without surrounding spaces.
    const bool isNull = !answer.isValid() || answer.typeId() == QMetaType::Nullptr ||
                        (answer.typeId() == QMetaType::QString && answer.toString().trimmed() == QLatin1String("null"));
    if (isNull)
        throw PlatformError(QStringLiteral("getCurrentPosition: the host has no position"));
    if (answer.typeId() != QMetaType::QString)
        throw PlatformError(QStringLiteral("getCurrentPosition: expected a text answer, got %1")
                                .arg(QLatin1String(jsonKindName(answer))));
    DevicePosition position;
    try {
        const Json device{{"position", parseJson(answer.toString().toUtf8())}};
        position = *FixedLocationService::deviceFromJson(JsonReader(device)).position;
    } catch (const JsonReadError &e) {
        throw PlatformError(QStringLiteral("getCurrentPosition: ") + QString::fromUtf8(e.what()));
    }
    // The object may be gone once the host has answered, so its member and signal are used only
    // after this test; the caller still gets the position.
    if (guard) {
        // Stored before the signal, so a directly connected slot that calls lastKnownPosition()
        // sees the new value.
        m_last = position;
        Q_EMIT positionUpdated(position);
    }
    co_return position;
}

} // namespace corvela
