/*
 * Turns the set of pressed points and wheel turns into pan and zoom callbacks. Each report from
 * the view is compared with the previous one: one point pans, two pan and zoom, and a changed
 * number of points only sets a new starting place. Recent one-finger samples give the speed at
 * release, and a timer then keeps panning with exponential decay until stopFling is called or the
 * speed runs out.
 */
#include "presentation/widget/map/map_gestures.h"

#include <QLineF>

#include <cmath>

namespace corvela {

namespace {
constexpr double kFlingTimeConstant = 0.325; // seconds
constexpr double kFlingMinSpeed = 40;        // logical pixels per second
constexpr qint64 kVelocityWindowMs = 100;
} // namespace

MapGestures::MapGestures(std::function<void(const QPointF &)> panBy,
                         std::function<void(const QPointF &, double)> zoomBy)
    : m_panBy(std::move(panBy))
    , m_zoomBy(std::move(zoomBy))
{
    m_clock.start();
    m_flingTimer.setInterval(16);
    QObject::connect(&m_flingTimer, &QTimer::timeout, &m_flingTimer, [this] { flingStep(); });
}

void MapGestures::pointersMoved(const QList<QPointF> &points)
{
    const qint64 timeMs = m_clock.elapsed();
    // Taken before m_pointers is overwritten; going from two points straight to none does not
    // count as a release. startFling reads m_samples, so the samples may be cleared only after it
    // has run.
    const bool released = points.isEmpty() && m_pointers.size() == 1;
    if (points.size() != m_pointers.size()) {
        // A finger came or went: the gesture continues from here without a jump.
        m_pointers = points;
        if (released)
            startFling();
        m_samples.clear();
        if (points.size() == 1)
            m_samples.append({timeMs, points.first()});
        return;
    }
    if (points.isEmpty())
        return;
    if (points.size() == 1) {
        m_panBy(points.first() - m_pointers.first());
        m_samples.append({timeMs, points.first()});
        while (m_samples.size() > 2 && timeMs - m_samples.first().timeMs > kVelocityWindowMs)
            m_samples.removeFirst();
    } else {
        const QPointF oldCentre = (m_pointers[0] + m_pointers[1]) / 2;
        const QPointF newCentre = (points[0] + points[1]) / 2;
        const double oldSpan = QLineF(m_pointers[0], m_pointers[1]).length();
        const double newSpan = QLineF(points[0], points[1]).length();
        m_panBy(newCentre - oldCentre);
        // Doubling the span from 100 to 200 pixels gives log2(2) = +1 level. Spans of a pixel or
        // less are skipped, since they would make the ratio huge or undefined.
        if (oldSpan > 1 && newSpan > 1)
            m_zoomBy(newCentre, std::log2(newSpan / oldSpan));
    }
    m_pointers = points;
}

void MapGestures::wheel(const QPointF &position, int angleDelta)
{
    const double steps = angleDelta / 120.0;
    m_zoomBy(position, steps * 0.5);
}

void MapGestures::cancel()
{
    m_pointers.clear();
    m_samples.clear();
}

void MapGestures::stopFling()
{
    m_flingTimer.stop();
}

void MapGestures::startFling()
{
    if (m_samples.size() < 2)
        return;
    const Sample &first = m_samples.first();
    const Sample &last = m_samples.last();
    const qint64 dt = last.timeMs - first.timeMs;
    if (dt <= 0 || m_clock.elapsed() - last.timeMs > kVelocityWindowMs)
        return;
    // Moving 30 pixels in 60 ms gives 500 pixels per second, above the 160 needed to start.
    m_flingVelocity = (last.position - first.position) * (1000.0 / double(dt));
    if (std::hypot(m_flingVelocity.x(), m_flingVelocity.y()) < kFlingMinSpeed * 4)
        return;
    m_flingStartMs = m_clock.elapsed();
    m_flingTravelled = {};
    m_flingTimer.start();
}

void MapGestures::flingStep()
{
    const double t = (m_clock.elapsed() - m_flingStartMs) / 1000.0;
    const double decay = std::exp(-t / kFlingTimeConstant);
    // Position is computed from the start time, not summed per tick, so late ticks lose no
    // distance. At 500 pixels per second the glide approaches 162.5 pixels and ends after about
    // 0.8 s.
    const QPointF travelled = m_flingVelocity * kFlingTimeConstant * (1 - decay);
    m_panBy(travelled - m_flingTravelled);
    m_flingTravelled = travelled;
    if (std::hypot(m_flingVelocity.x(), m_flingVelocity.y()) * decay < kFlingMinSpeed)
        m_flingTimer.stop();
}

} // namespace corvela
