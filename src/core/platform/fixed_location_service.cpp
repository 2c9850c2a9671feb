/*
 * Plays a location device from a Device held in memory: a request may change its permission, and a
 * position arrives after a simulated delay. getCurrentPosition does not look at the permission, so
 * callers that depend on it check it first. A successful call made while the service lives also
 * emits positionUpdated and unlocks lastKnownPosition, which answers nothing until then.
 */
#include "core/platform/fixed_location_service.h"

#include "core/error.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace corvela {

namespace {
LocationPermission permissionFromJson(const JsonReader &json)
{
    const QString name = json.asText();
    if (name == QLatin1String("denied"))
        return LocationPermission::denied;
    if (name == QLatin1String("deniedForever"))
        return LocationPermission::deniedForever;
    if (name == QLatin1String("whileInUse"))
        return LocationPermission::whileInUse;
    if (name == QLatin1String("always"))
        return LocationPermission::always;
    throw JsonReadError(QStringLiteral("%1: unknown location permission \"%2\"").arg(json.path(), name).toStdString());
}
} // namespace

FixedLocationService::FixedLocationService(Device device, QObject *parent)
    : LocationService(parent)
    , m_device(std::move(device))
{}

FixedLocationService::Device FixedLocationService::deviceFromJson(const JsonReader &json)
{
    json.requireObject();
    Device device;
    if (const auto permission = json.optAt("permission"))
        device.permission = permissionFromJson(*permission);
    if (const auto answer = json.optAt("answer_when_asked"))
        device.answerWhenAsked = permissionFromJson(*answer);
    // A missing accuracy becomes 0. Without a position the field stays empty, and
    // getCurrentPosition then fails.
    device.position = json.optObject("position", [](const JsonReader &p) {
        return DevicePosition{p.number("lat"), p.number("lng"), p.optNumber("accuracy").value_or(0)};
    });
    device.delay = std::chrono::milliseconds(json.optInteger("delay_ms").value_or(0));
    return device;
}

QCoro::Task<LocationPermission> FixedLocationService::checkPermission()
{
    co_return m_device.permission;
}

QCoro::Task<LocationPermission> FixedLocationService::requestPermission()
{
    if (m_device.permission == LocationPermission::denied) {
        ++m_permissionRequests;
        m_device.permission = m_device.answerWhenAsked;
    }
    co_return m_device.permission;
}

QCoro::Task<DevicePosition> FixedLocationService::getCurrentPosition(std::chrono::milliseconds timeLimit)
{
    // Taken before the wait, like inTime and the guarded pointer, because the service may be
    // destroyed while the coroutine is suspended.
    const std::optional<DevicePosition> position = m_device.position;
    const bool inTime = m_device.delay <= timeLimit;
    const QPointer<FixedLocationService> self(this);
    // A delay of 3000 ms under a limit of 1000 ms waits 1000 ms and then throws, while a delay
    // equal to the limit still counts as in time. A zero delay skips the timer altogether.
    if (const auto wait = std::min(m_device.delay, timeLimit); wait.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(wait);
        // The timer's wrapper and its task are named locals: g++ 12 miscounts what a temporary
        // owns inside co_await.
        const auto delay = qCoro(timer);
        auto delayed = delay.waitForTimeout();
        co_await delayed;
    }
    if (!position || !inTime)
        throw PlatformError(QStringLiteral("no position in time"));
    // The position is returned even if the service is gone by now; only the flag and the signal
    // need it alive.
    if (self) {
        self->m_located = true;
        Q_EMIT self->positionUpdated(*position);
    }
    co_return *position;
}

std::optional<DevicePosition> FixedLocationService::lastKnownPosition() const
{
    return m_located ? m_device.position : std::nullopt;
}

} // namespace corvela
