#pragma once
// A location facility that plays a described device: its permission, the user's answer when
// asked, and the position it finds. The development host builds one from its profile; tests
// build one to stage each case.

#include "core/json/json_reader.h"
#include "core/platform/location_service.h"

namespace corvela {

class FixedLocationService : public LocationService
{
    Q_OBJECT
public:
    struct Device
    {
        LocationPermission permission = LocationPermission::whileInUse;
        LocationPermission answerWhenAsked = LocationPermission::whileInUse;
        std::optional<DevicePosition> position; // nothing: the device finds no position
        std::chrono::milliseconds delay{0};     // how long finding the position takes
    };

    explicit FixedLocationService(Device device, QObject *parent = nullptr);

    // The device described by a profile object, every key optional:
    //   {"permission": "denied" | "deniedForever" | "whileInUse" | "always",
    //    "answer_when_asked": same values, "position": {"lat", "lng", "accuracy"} or null,
    //    "delay_ms": integer}
    // Throws JsonReadError for a value of the wrong type or an unknown permission name.
    static Device deviceFromJson(const JsonReader &json);

    QCoro::Task<LocationPermission> checkPermission() override;
    // Asks the user only while the permission is not decided; the answer then stands.
    QCoro::Task<LocationPermission> requestPermission() override;
    // Waits the delay, capped at the time limit, then answers the position. Throws
    // PlatformError when there is none or the delay exceeds the limit.
    QCoro::Task<DevicePosition> getCurrentPosition(std::chrono::milliseconds timeLimit) override;
    std::optional<DevicePosition> lastKnownPosition() const override;

    // How often the user was asked for the permission.
    int permissionRequests() const { return m_permissionRequests; }

private:
    Device m_device;
    int m_permissionRequests = 0;
    bool m_located = false;
};

} // namespace corvela
