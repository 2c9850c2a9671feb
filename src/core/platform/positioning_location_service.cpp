/*
 * Wraps a QGeoPositionInfoSource and turns its signals into an awaitable position request. The
 * lasting connections made in adopt() forward valid updates and remember a refused access, which
 * the permission answers then reflect. getCurrentPosition adds connections of its own for a single
 * wait, so one update can both answer the request and reach the listeners of positionUpdated.
 */
#include "core/platform/positioning_location_service.h"

#include "core/error.h"

#include <QCoroTimer>
#include <QGeoPositionInfo>
#include <QTimer>

#include <algorithm>

namespace corvela {

namespace {
DevicePosition toDevicePosition(const QGeoPositionInfo &info)
{
    const QGeoCoordinate c = info.coordinate();
    // The attribute is optional, so 0 can mean that the accuracy is unknown rather than exact.
    const double accuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                                ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                                : 0;
    return {c.latitude(), c.longitude(), accuracy};
}

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("location access refused");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("location services are off");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("no position in time");
    case QGeoPositionInfoSource::UnknownSourceError:
        return QStringLiteral("positioning failed");
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return QStringLiteral("positioning failed");
}
} // namespace

PositioningLocationService::PositioningLocationService(QObject *parent)
    : LocationService(parent)
{}

PositioningLocationService::PositioningLocationService(QGeoPositionInfoSource *source, QObject *parent)
    : LocationService(parent)
{
    adopt(source);
}

void PositioningLocationService::adopt(QGeoPositionInfoSource *source) const
{
    // Set even for a null source, so that a machine without positioning does not try to create one
    // again on each call.
    m_sourceChosen = true;
    m_source = source;
    if (!source)
        return;
    auto *self = const_cast<PositioningLocationService *>(this);
    // Parenting hands over ownership: the source is deleted together with this service.
    source->setParent(self);
    connect(source, &QGeoPositionInfoSource::positionUpdated, self, [self](const QGeoPositionInfo &info) {
        if (info.isValid())
            Q_EMIT self->positionUpdated(toDevicePosition(info));
    });
    connect(source, &QGeoPositionInfoSource::errorOccurred, self, [self](QGeoPositionInfoSource::Error error) {
        // The flag is not reset anywhere, so one refusal makes permission() answer deniedForever
        // for the rest of this object's life.
        if (error == QGeoPositionInfoSource::AccessError)
            self->m_accessRefused = true;
    });
}

QGeoPositionInfoSource *PositioningLocationService::source() const
{
    if (!m_sourceChosen)
        adopt(QGeoPositionInfoSource::createDefaultSource(nullptr));
    return m_source;
}

LocationPermission PositioningLocationService::permission() const
{
    // Calling source() here means that even a permission check creates the default source if none
    // was chosen yet.
    return source() && !m_accessRefused ? LocationPermission::whileInUse : LocationPermission::deniedForever;
}

QCoro::Task<LocationPermission> PositioningLocationService::checkPermission()
{
    co_return permission();
}

QCoro::Task<LocationPermission> PositioningLocationService::requestPermission()
{
    co_return permission();
}

QCoro::Task<DevicePosition> PositioningLocationService::getCurrentPosition(std::chrono::milliseconds timeLimit)
{
    const QPointer<QGeoPositionInfoSource> source = this->source();
    if (!source)
        throw PlatformError(QStringLiteral("No positioning source on this device"));

    // The timer ends the wait: at the time limit, or at once when the source has answered.
    QTimer settled;
    settled.setSingleShot(true);
    std::optional<QGeoPositionInfo> answer;
    std::optional<QGeoPositionInfoSource::Error> failure;
    // Declared after the locals that the handlers capture by reference, so it is destroyed first
    // and disconnects them while those locals still exist.
    QObject connections; // the handlers below live as long as this wait
    connect(source, &QGeoPositionInfoSource::positionUpdated, &connections, [&](const QGeoPositionInfo &info) {
        // The first outcome wins, and an invalid update is ignored while the wait goes on.
        if (!answer && !failure && info.isValid()) {
            answer = info;
            // Restarting at zero resumes the coroutine from the event loop, not from inside the
            // source's signal.
            settled.start(0);
        }
    });
    connect(source, &QGeoPositionInfoSource::errorOccurred, &connections, [&](QGeoPositionInfoSource::Error error) {
        if (!answer && !failure) {
            failure = error;
            settled.start(0);
        }
    });

    // Qt takes an update timeout of 0 as its own default, so a limit of 0 or less is raised to 1
    // ms.
    const auto limit = std::max(timeLimit, std::chrono::milliseconds(1));
    // Started before the request, because the source may report an error at once; starting
    // afterwards would replace the handler's zero timeout with the full limit.
    settled.start(limit);
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    source->requestUpdate(int(limit.count()));
    const auto settledTimer = qCoro(settled);
    auto settling = settledTimer.waitForTimeout();
    co_await settling;

    if (answer)
        co_return toDevicePosition(*answer);
    // With neither an answer nor a failure the service's own timer ran out, which is reported as a
    // timeout.
    throw PlatformError(describe(failure.value_or(QGeoPositionInfoSource::UpdateTimeoutError)));
}

std::optional<DevicePosition> PositioningLocationService::lastKnownPosition() const
{
    // This call also fills m_source on first use, which the read below relies on.
    if (!source())
        return std::nullopt;
    const QGeoPositionInfo info = m_source->lastKnownPosition();
    if (!info.isValid())
        return std::nullopt;
    return toDevicePosition(info);
}

} // namespace corvela
