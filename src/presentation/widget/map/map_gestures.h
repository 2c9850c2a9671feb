#pragma once
// The map view's pointer gestures: one finger drags the map and flings it on release, two
// fingers drag and pinch-zoom, the wheel zooms around the pointer. The view owns the camera and
// moves it when told to.

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QTimer>

#include <functional>

namespace corvela {

class MapGestures
{
public:
    // `panBy` moves the map by a screen distance; `zoomBy` changes the zoom by a number of levels
    // keeping the given screen point in place.
    MapGestures(std::function<void(const QPointF &)> panBy, std::function<void(const QPointF &, double)> zoomBy);

    // Whether a finger or the mouse button is down on the map.
    bool isActive() const { return !m_pointers.isEmpty(); }
    // The screen points of the fingers down now (empty: all lifted); a lifted single finger
    // that was moving fast enough starts a fling.
    void pointersMoved(const QList<QPointF> &points);
    void wheel(const QPointF &position, int angleDelta);
    // Forgets the fingers without a fling (the pointer grab was lost).
    void cancel();
    void stopFling();

private:
    void startFling();
    void flingStep();

    std::function<void(const QPointF &)> m_panBy;
    std::function<void(const QPointF &, double)> m_zoomBy;
    QList<QPointF> m_pointers;
    struct Sample
    {
        qint64 timeMs;
        QPointF position;
    };
    QList<Sample> m_samples;
    QElapsedTimer m_clock;
    QTimer m_flingTimer;
    QPointF m_flingVelocity; // logical pixels per second
    qint64 m_flingStartMs = 0;
    QPointF m_flingTravelled;
};

} // namespace corvela
