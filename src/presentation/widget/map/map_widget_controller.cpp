#include "presentation/widget/map/map_widget_controller.h"

#include <algorithm>
#include <utility>

namespace corvela {

void CameraRequestWaiter::finish(bool viewMoved)
{
    if (m_finished)
        return;
    m_finished = true;
    m_moved = viewMoved;
    // The resumed frame owns this waiter and may end (and delete it) inside resume().
    if (const std::coroutine_handle<> awaiting = std::exchange(m_awaiting, {}))
        awaiting.resume();
}

MapWidgetController::~MapWidgetController()
{
    // Resumed directly, not through the event loop: a queued resume could come after the awaiting
    // frames' owner has gone, and with no loop turning any more they would never end.
    for (const CameraRequest &request : std::exchange(m_cameraRequests, {}))
        if (request.waiter)
            request.waiter->finish(false);
}

void MapWidgetController::addMarkers(const QList<MapMarker> &markers)
{
    for (const MapMarker &marker : markers) {
        const auto same = std::find_if(m_markers.begin(), m_markers.end(),
                                       [&marker](const MapMarker &m) { return m.id == marker.id; });
        if (same != m_markers.end())
            *same = marker;
        else
            m_markers.append(marker);
    }
    Q_EMIT changed();
}

void MapWidgetController::clearMarkers()
{
    m_markers.clear();
    Q_EMIT changed();
}

void MapWidgetController::animatePolylines(const std::optional<QList<LatLng>> &points, bool animate)
{
    if (points && !points->isEmpty()) {
        m_animatePolyline = animate;
        m_polylinePoints = points;
    } else {
        m_polylinePoints.reset();
    }
    Q_EMIT changed();
}

void MapWidgetController::clearPolylines()
{
    m_polylinePoints.reset();
    Q_EMIT changed();
}

void MapWidgetController::processing(bool started)
{
    m_processingCount = started ? m_processingCount + 1 : std::max(0, m_processingCount - 1);
    const bool interactive = m_processingCount == 0;
    if (interactive == m_isInteractive)
        return;
    m_isInteractive = interactive;
    Q_EMIT changed();
}

bool MapWidgetController::setCover(qreal top, qreal bottom)
{
    top = std::max<qreal>(0, top);
    bottom = std::max<qreal>(0, bottom);
    if (top == m_coverTop && bottom == m_coverBottom)
        return false;
    m_coverTop = top;
    m_coverBottom = bottom;
    return true;
}

void MapWidgetController::moveCamera(const CameraUpdate &update)
{
    m_cameraRequests.push_back({update, false, {}});
    Q_EMIT cameraRequested();
}

QCoro::Task<bool> MapWidgetController::animateCamera(CameraUpdate update)
{
    // Owned by this frame: the view that runs the move may outlive this content, or go first.
    const auto waiter = std::make_unique<CameraRequestWaiter>();
    m_cameraRequests.push_back({update, true, waiter.get()});
    Q_EMIT cameraRequested(); // a view showing this content may finish the move right here
    auto ending = waiter->ended();
    const bool moved = co_await ending;
    co_return moved;
}

std::vector<CameraRequest> MapWidgetController::takeCameraRequests()
{
    return std::exchange(m_cameraRequests, {});
}

} // namespace corvela
