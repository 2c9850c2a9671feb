#pragma once
// What a map shows, owned by the screen that shows it and bound by its MapWidget
// (`MapWidget { content: page.screen.map }`): the markers, the route line, whether the map is
// busy with the screen's own camera moves (then it takes no touches and reports nothing), and the
// screen's camera moves, kept until a map view shows this content. Every change of the markers,
// the route line or the interactivity notifies through `changed`.

#include "core/geometry/lat_lng.h"
#include "presentation/widget/map/camera_update.h"
#include "presentation/widget/map/map_marker.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <coroutine>
#include <optional>
#include <vector>

namespace corvela {

// The end of one requested camera animation, told to the coroutine awaiting it (which owns it).
// The coroutine is resumed directly, never through a queued signal: when the content goes while
// no event loop turns any more, a queued resume would leave its frame allocated for ever.
class CameraRequestWaiter : public QObject
{
    Q_OBJECT
public:
    // Once only: later calls do nothing.
    void finish(bool viewMoved);

    // co_await: whether the view moved, once finished.
    auto ended()
    {
        struct Awaiter
        {
            CameraRequestWaiter *waiter;
            bool await_ready() const { return waiter->m_finished; }
            void await_suspend(std::coroutine_handle<> awaiting) const { waiter->m_awaiting = awaiting; }
            bool await_resume() const { return waiter->m_moved; }
        };
        return Awaiter{this};
    }

private:
    bool m_finished = false;
    bool m_moved = false;
    std::coroutine_handle<> m_awaiting;
};

// A camera move the owner asked for; `waiter` is set for an awaited animation.
struct CameraRequest
{
    CameraUpdate update;
    bool animated = false;
    QPointer<CameraRequestWaiter> waiter;
};

class MapWidgetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MapWidget")
    Q_PROPERTY(bool isInteractive READ isInteractive NOTIFY changed FINAL)
    Q_PROPERTY(int processingCount READ processingCount NOTIFY changed FINAL)

public:
    using QObject::QObject;
    // Camera animations still waiting for a view end now, as not moved.
    ~MapWidgetController() override;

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

    // What the screen's own controls cover of the map view, in its pixels: `top` from its top
    // edge, `bottom` from its bottom edge (negative counts as 0). A box the camera fits goes into
    // the rest. False when nothing changed.
    bool setCover(qreal top, qreal bottom);
    qreal coverTop() const { return m_coverTop; }
    qreal coverBottom() const { return m_coverBottom; }
    // Whether a map view shows this content now (set by the widget that shows it).
    bool isShown() const { return m_isShown; }
    void setShown(bool shown) { m_isShown = shown; }

    // Moves the camera at once, or as soon as a view shows this content.
    void moveCamera(const CameraUpdate &update);
    // Moves the camera smoothly, now or as soon as a view shows this content. True once the view
    // has moved (also when a gesture or another move interrupted it); false when this content
    // goes before any view showed it: the caller's owner may be going too, so it must not be used.
    QCoro::Task<bool> animateCamera(CameraUpdate update);
    // The moves asked for and not yet shown, oldest first.
    const std::vector<CameraRequest> &cameraRequests() const { return m_cameraRequests; }
    // Hands the waiting moves to the view that shows this content.
    std::vector<CameraRequest> takeCameraRequests();

Q_SIGNALS:
    void changed();
    // A camera move was asked for (see cameraRequests).
    void cameraRequested();

private:
    QList<MapMarker> m_markers;
    bool m_isInteractive = true;
    std::optional<QList<LatLng>> m_polylinePoints;
    bool m_animatePolyline = false;
    int m_processingCount = 0;
    std::vector<CameraRequest> m_cameraRequests;
    qreal m_coverTop = 0;
    qreal m_coverBottom = 0;
    bool m_isShown = false;
};

} // namespace corvela
