#pragma once
// What the screen that owns a MapWidget tells it: the markers, the route line, and whether the
// map is busy with the screen's own camera moves (then it takes no touches and reports nothing).
// Every change notifies through `changed`.

#include "core/geometry/lat_lng.h"
#include "presentation/widget/map/map_marker.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace corvela {

class MapWidgetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MapWidget")
    Q_PROPERTY(bool isInteractive READ isInteractive NOTIFY changed)
    Q_PROPERTY(int processingCount READ processingCount NOTIFY changed)

public:
    using QObject::QObject;

    const QList<MapMarker> &markers() const { return m_markers; }
    bool isInteractive() const { return m_isInteractive; }
    const std::optional<QList<LatLng>> &polylinePoints() const { return m_polylinePoints; }
    bool animatePolyline() const { return m_animatePolyline; }
    int processingCount() const { return m_processingCount; }

    // A marker with the id of one already shown replaces it.
    void addMarkers(const QList<MapMarker> &markers);
    void clearMarkers();
    // Present, non-empty points become the route line; anything else removes it.
    void animatePolylines(const std::optional<QList<LatLng>> &points, bool animate);
    void clearPolylines();
    // Counts the owner's camera operations; the map is interactive while none is running.
    Q_INVOKABLE void processing(bool started);

Q_SIGNALS:
    void changed();

private:
    QList<MapMarker> m_markers;
    bool m_isInteractive = true;
    std::optional<QList<LatLng>> m_polylinePoints;
    bool m_animatePolyline = false;
    int m_processingCount = 0;
};

} // namespace corvela
