#include "presentation/widget/map/map_widget_controller.h"

namespace corvela {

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

} // namespace corvela
