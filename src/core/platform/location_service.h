#pragma once
// The phone's location facility: the permission and the device position. Implemented on Qt
// Positioning for devices and by the development host and the tests from their own data.

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <optional>

namespace corvela {

enum class LocationPermission {
    denied,        // not decided yet: asking is allowed
    deniedForever, // asking is not allowed any more
    whileInUse,
    always,
};

inline bool isGranted(LocationPermission p)
{
    return p == LocationPermission::whileInUse || p == LocationPermission::always;
}

struct DevicePosition
{
    double latitude = 0;
    double longitude = 0;
    double accuracyMeters = 0;
    bool operator==(const DevicePosition &) const = default;
};

class LocationService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~LocationService() override = default;

    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // The position with the best accuracy available, within `timeLimit`. Throws a PlatformError
    // when no position can be had in time.
    virtual QCoro::Task<DevicePosition> getCurrentPosition(std::chrono::milliseconds timeLimit) = 0;
    // The last known position, for the map's device-location dot; nothing when unknown.
    virtual std::optional<DevicePosition> lastKnownPosition() const = 0;

Q_SIGNALS:
    // Emitted whenever the service learns a newer position.
    void positionUpdated(const corvela::DevicePosition &position);
};

} // namespace corvela
