#pragma once
// The phone's location as a native host answers it on "channelDevice" (the host asks its own
// platform for the permission and the position):
//   "checkLocationPermission", "requestLocationPermission": answer a text, "denied",
//       "deniedForever", "whileInUse" or "always";
//   "getCurrentPosition" with the time limit in milliseconds (an integer): answer the JSON text
//       of {"lat": number, "lng": number, "accuracy": number (optional, metres)}, or null when
//       there is no position.
// A failed or malformed permission answer counts as "denied" (logged).

#include "core/platform/location_service.h"

namespace corvela {

class HostLocationService : public LocationService
{
    Q_OBJECT
public:
    using LocationService::LocationService;

    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<DevicePosition> getCurrentPosition(std::chrono::milliseconds timeLimit) override;
    std::optional<DevicePosition> lastKnownPosition() const override { return m_last; }

private:
    std::optional<DevicePosition> m_last;
};

} // namespace corvela
