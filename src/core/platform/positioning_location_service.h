#pragma once
// The device's location through Qt Positioning.
//
// Qt 6.4 has no permission API: the platform plugin asks the user itself at the first position
// request. The permission therefore reads as while-in-use as long as a positioning source
// exists and has not refused access, and as denied for ever without a source or after a refusal.

#include "core/platform/location_service.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

#include <memory>

namespace corvela {

class PositioningLocationService : public LocationService
{
    Q_OBJECT
public:
    // Uses the platform's default source (none on a machine without positioning), created at
    // the first use so that a run that never locates loads no positioning plugin.
    explicit PositioningLocationService(QObject *parent = nullptr);
    // Uses `source` (taken over; may be null).
    PositioningLocationService(QGeoPositionInfoSource *source, QObject *parent);

    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    // Throws PlatformError without a source, on a source error and when `timeLimit` passes.
    QCoro::Task<DevicePosition> getCurrentPosition(std::chrono::milliseconds timeLimit) override;
    std::optional<DevicePosition> lastKnownPosition() const override;

private:
    LocationPermission permission() const;
    QGeoPositionInfoSource *source() const;
    void adopt(QGeoPositionInfoSource *source) const;

    mutable QPointer<QGeoPositionInfoSource> m_source;
    mutable bool m_sourceChosen = false;
    bool m_accessRefused = false;
};

} // namespace corvela
