/*
 * Holds the camera, as a centre in world units and a zoom, together with the map's content, and
 * turns changes of either into scene graph updates. Gestures, programmatic moves and animation
 * steps meet in setCamera, which normalises the camera, schedules a redraw and reports the change.
 * Drawing has two stages: updatePolish chooses tiles and labels, then updatePaintNode passes them
 * to MapScene, with flags telling whether ground and overlays need rebuilding. Programmatic moves
 * and fresh input call stopMotion first, so that an earlier animation or fling does not fight
 * them.
 */
#include "presentation/widget/map/map_view.h"

#include "presentation/widget/map/map_tile_source.h"
#include "presentation/widget/map/stand_in_tile_cache.h"
#include "presentation/widget/map/web_mercator.h"

#include "config/settings.h"
#include "core/async/detached.h"
#include "core/logger.h"

#include <QCoroSignal>
#include <QQuickWindow>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvela {

MapView::MapView(QQuickItem *parent)
    : QQuickItem(parent)
    , m_gestures([this](const QPointF &delta) { panBy(delta); },
                 [this](const QPointF &point, double levels) { zoomAround(point, m_camera.zoom + levels); })
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setClip(true);

    // The stand-in ground is painted elsewhere: each painted tile may be one this view waits for.
    connect(&StandInTileCache::shared(), &StandInTileCache::tileReady, this, [this] {
        if (!m_tiles)
            redraw();
    });

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        // From x 0.95 to 0.05 the difference is -0.9, which becomes 0.1; halfway the centre is at
        // 1.0, and setCamera wraps it to 0.0.
        QPointF delta = m_animationTo.center - m_animationFrom.center;
        if (delta.x() > 0.5) // the short way round the antimeridian
            delta.rx() -= 1;
        else if (delta.x() < -0.5)
            delta.rx() += 1;
        setCamera({m_animationFrom.center + delta * t,
                   m_animationFrom.zoom + (m_animationTo.zoom - m_animationFrom.zoom) * t});
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // The camera is put on its target before the waiter is released, so the awaiting caller
        // resumes with the move complete.
        setCamera(m_animationTo);
        endCameraAnimation();
    });
}

MapView::~MapView()
{
    // Callers waiting on a camera animation must not wait forever.
    m_animation.stop();
    endCameraAnimation();
}

void MapView::componentComplete()
{
    QQuickItem::componentComplete();
    // A source chosen through setTileSource before completion takes precedence over the settings.
    if (m_tileSourceSet)
        return;
    try {
        const Settings &settings = Settings::current();
        QString cacheDir = settings.mapTileCacheDir;
        if (cacheDir.isEmpty() && !settings.mapTileUrl.isEmpty())
            cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map_tiles");
        setTileSource(settings.mapTileUrl, cacheDir);
    } catch (const std::exception &e) {
        // If the settings cannot be read, m_tiles stays empty and the view shows the drawn ground.
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
}

// --- camera ---

CameraPosition MapView::cameraPosition() const
{
    return {WebMercator::unproject(m_camera.center), m_camera.zoom, 0, 0};
}

// The single place where the camera changes. The world repeats sideways, so x wraps (1.25 becomes
// 0.25, -0.1 becomes 0.9), but it ends at top and bottom, so y is clamped. The comparison comes
// after this normalising, so a move that leads back to the same camera neither redraws nor emits.
void MapView::setCamera(Camera camera)
{
    camera.zoom = std::max(kMinZoom, camera.zoom);
    camera.center.rx() -= std::floor(camera.center.x());
    camera.center.ry() = std::clamp(camera.center.y(), 0.0, 1.0);
    if (camera.center == m_camera.center && camera.zoom == m_camera.zoom)
        return;
    m_camera = camera;
    redraw();
    Q_EMIT cameraPositionChanged(cameraPosition());
}

// A position without a zoom keeps the current one. Bounds are fitted to the item's present size,
// so the result holds for that size only and is not recomputed after a resize.
MapView::Camera MapView::targetCamera(const CameraUpdate &update) const
{
    return std::visit(
        [this](const auto &kind) -> Camera {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, CameraUpdate::ToPosition>) {
                return {WebMercator::project(kind.target), kind.zoom.value_or(m_camera.zoom)};
            } else {
                const auto fit = WebMercator::fitBounds(kind.bounds, size(), kind.padding, kMinZoom, kMaxFitZoom);
                return {fit.center, fit.zoom};
            }
        },
        update.kind());
}

void MapView::moveCamera(const CameraUpdate &update)
{
    stopMotion();
    setCamera(targetCamera(update));
}

QCoro::Task<> MapView::animateCamera(const CameraUpdate &update, std::chrono::milliseconds duration)
{
    stopMotion();
    Camera target = targetCamera(update);
    // Clamped before interpolating, not just in setCamera: going from zoom 12 to 8 with a minimum
    // of 10, the animation would reach 10 halfway and stand still for the rest.
    target.zoom = std::max(kMinZoom, target.zoom);
    if (duration.count() <= 0) {
        setCamera(target);
        co_return;
    }
    // The waiter lives in the coroutine's frame and the view keeps only a QPointer to it, so
    // either may be destroyed first.
    const auto waiter = std::make_unique<CameraMoveWaiter>();
    m_animationWaiter = waiter.get();
    // Both ends are stored before start(), because the valueChanged handler interpolates between
    // them.
    m_animationFrom = m_camera;
    m_animationTo = target;
    m_animation.setDuration(int(duration.count()));
    m_animation.start();
    // `this` is not used after the resume: the view may be gone by then.
    auto ended = qCoro(waiter.get(), &CameraMoveWaiter::ended);
    co_await ended;
}

void MapView::endCameraAnimation()
{
    if (CameraMoveWaiter *waiter = m_animationWaiter.data()) {
        // Cleared before emitting: the resumed caller may start another animation at once, and
        // clearing afterwards would drop that animation's waiter.
        m_animationWaiter.clear();
        Q_EMIT waiter->ended();
    }
}

void MapView::stopMotion()
{
    m_gestures.stopFling();
    if (m_animation.state() != QAbstractAnimation::Stopped)
        m_animation.stop(); // does not emit finished
    // Since stop() skips the finished handler, the interrupted caller is released here; the camera
    // stays where the animation had brought it.
    endCameraAnimation();
}

QPointF MapView::toScreen(const LatLng &position) const
{
    const double world = WebMercator::worldSize(m_camera.zoom);
    QPointF delta = WebMercator::project(position) - m_camera.center;
    // Rounding picks the nearest world copy. With the camera at 0.99 and the position at 0.01, the
    // difference -0.98 becomes 0.02, just right of the centre.
    delta.rx() -= std::round(delta.x());
    return QPointF(width() / 2, height() / 2) + delta * world;
}

LatLng MapView::fromScreen(const QPointF &point) const
{
    const double world = WebMercator::worldSize(m_camera.zoom);
    // The inverse of toScreen: the distance from the item's middle in pixels, divided by the
    // world's size in pixels, is a distance in world units.
    return WebMercator::unproject(m_camera.center + (point - QPointF(width() / 2, height() / 2)) / world);
}

// --- content ---

void MapView::setMarkers(QList<MapMarker> markers)
{
    if (markers == m_markers)
        return;
    m_markers = std::move(markers);
    redrawOverlays();
}

void MapView::setPolylines(QList<MapPolyline> polylines)
{
    if (polylines == m_polylines)
        return;
    const QList<MapPolyline> previous = std::exchange(m_polylines, std::move(polylines));
    const QList<QList<QPointF>> previousProjected = std::exchange(m_projectedLines, {});
    // Sorted before projecting, because m_projectedLines matches m_polylines by index. A stable
    // sort keeps lines of equal zIndex in the order given.
    std::stable_sort(m_polylines.begin(), m_polylines.end(),
                     [](const MapPolyline &a, const MapPolyline &b) { return a.zIndex < b.zIndex; });

    // A growing route line is a prefix of a line already projected (its grey copy, or itself one
    // step earlier): its points are taken from there instead of projected again every step.
    auto prefixOf = [](const QList<LatLng> &points, const QList<MapPolyline> &lines,
                       const QList<QList<QPointF>> &projected) -> std::optional<QList<QPointF>> {
        // Bounded by the projected lists, not the lines: while m_projectedLines is being filled it
        // is shorter than m_polylines.
        for (qsizetype i = 0; i < projected.size(); ++i) {
            const QList<LatLng> &from = lines[i].points;
            // Taking the first points is valid because a projected point depends only on itself
            // and those before it, so a prefix of the result equals the projection of the prefix.
            if (from.size() >= points.size() && std::equal(points.cbegin(), points.cend(), from.cbegin()))
                return projected[i].first(points.size());
        }
        return std::nullopt;
    };
    for (const MapPolyline &line : std::as_const(m_polylines)) {
        std::optional<QList<QPointF>> world = prefixOf(line.points, m_polylines, m_projectedLines);
        if (!world)
            world = prefixOf(line.points, previous, previousProjected);
        if (!world) {
            world.emplace();
            world->reserve(line.points.size());
            for (const LatLng &p : line.points) {
                // After a point at x 0.99, one at 0.01 is stored as 1.01, so stored x values may
                // lie outside 0 to 1.
                QPointF w = WebMercator::project(p);
                if (!world->isEmpty()) // keep the line continuous across the antimeridian
                    w.rx() -= std::round(w.x() - world->constLast().x());
                world->append(w);
            }
        }
        m_projectedLines.append(std::move(*world));
    }
    update(); // only the lines: the ground stays as it is
}

std::optional<QString> MapView::setMapStyle(const QByteArray &document)
{
    try {
        MapStyle style = MapStyle::fromJson(document);
        if (style != m_style) {
            m_style = style;
            m_standIn.setStyle(style);
            redraw();
        }
        return std::nullopt;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void MapView::setTileSource(const QString &urlTemplate, const QString &cacheDirectory)
{
    m_tileSourceSet = true;
    // An empty m_tiles is what selects the drawn ground elsewhere in this class; destroying the
    // old source also ends its connection to redraw.
    m_tiles.reset();
    if (!urlTemplate.isEmpty()) {
        m_tiles = std::make_unique<MapTileSource>(urlTemplate, cacheDirectory);
        connect(m_tiles.get(), &MapTileSource::tileReady, this, &MapView::redraw);
    }
    redraw();
}

void MapView::setInteractive(bool interactive)
{
    if (interactive == m_interactive)
        return;
    m_interactive = interactive;
    if (!interactive) {
        // A gesture in progress stops here; a programmatic move is left to finish.
        m_gestures.stopFling();
        m_gestures.cancel();
        // Without giving up the grabs, the item would go on receiving the moves of a pointer that
        // is still held down.
        ungrabMouse();
        ungrabTouchPoints();
    }
    Q_EMIT interactiveChanged();
}

// --- device location ---

void MapView::setMyLocationEnabled(bool enabled)
{
    if (enabled == m_myLocationEnabled)
        return;
    m_myLocationEnabled = enabled;
    connectLocationService();
    redrawOverlays();
    Q_EMIT myLocationEnabledChanged();
}

void MapView::setLocationService(LocationService *service)
{
    if (service == m_locationService)
        return;
    m_locationService = service;
    connectLocationService();
    Q_EMIT locationServiceChanged();
}

void MapView::connectLocationService()
{
    // Runs when the service or the enabled flag changes. The old connection and position go first,
    // so a replaced service can no longer move the dot.
    disconnect(m_locationConnection);
    m_devicePosition.reset();
    if (!m_myLocationEnabled)
        return;
    LocationService *service = m_locationService.data();
    if (!service)
        return;
    m_devicePosition = service->lastKnownPosition();
    m_locationConnection =
        connect(service, &LocationService::positionUpdated, this, [this](const DevicePosition &position) {
            m_devicePosition = position;
            redrawOverlays();
        });
    startDetached(askDevicePosition(service));
}

QCoro::Task<> MapView::askDevicePosition(QPointer<LocationService> service)
{
    // The dot shows only with the permission granted; it never asks for the permission.
    QPointer<MapView> self(this);
    try {
        auto checking = service->checkPermission();
        const LocationPermission permission = co_await checking;
        // Checked again after the wait, since the view or the service may have been destroyed
        // meanwhile and the next step calls the service.
        if (!self || !service || !isGranted(permission))
            co_return;
        auto locating = service->getCurrentPosition(std::chrono::seconds(10));
        const DevicePosition position = co_await locating;
        // A late answer of a service that was replaced meanwhile is not shown.
        if (!self || !m_myLocationEnabled || service.data() != m_locationService.data())
            co_return;
        m_devicePosition = position;
        redrawOverlays();
    } catch (const std::exception &e) {
        // The task runs detached with no caller to receive an exception, so a failure ends here
        // and the last known position, if there was one, stays.
        Logger::debug(QStringLiteral("Device position unavailable: ") + QString::fromUtf8(e.what()));
    }
}

// --- input: MapGestures turns it into camera moves ---

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive) {
        // An ignored press is offered to the items beneath this one.
        event->ignore();
        return;
    }
    stopMotion();
    m_gestures.pointersMoved({event->position()});
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    // After a cancel, for instance by mouseUngrabEvent, the gesture is no longer active and the
    // remaining moves of that press are ignored.
    if (!m_interactive || !m_gestures.isActive()) {
        event->ignore();
        return;
    }
    m_gestures.pointersMoved({event->position()});
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_interactive || !m_gestures.isActive()) {
        event->ignore();
        return;
    }
    m_gestures.pointersMoved({event->position()});
    // The last position is reported first; the empty list then says that no pointer is left, which
    // ends the gesture.
    m_gestures.pointersMoved({});
    event->accept();
}

void MapView::mouseUngrabEvent()
{
    m_gestures.cancel();
}

void MapView::touchEvent(QTouchEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::TouchBegin)
        stopMotion();
    QList<QPointF> points;
    // Released points are left out, so lifting one of two fingers leaves a list of one, and
    // lifting the last gives an empty list, as a mouse release does.
    for (const QEventPoint &point : event->points())
        if (point.state() != QEventPoint::Released)
            points.append(point.position());
    // A cancelled touch counts as having no fingers left, whatever states its points carry.
    if (event->type() == QEvent::TouchCancel)
        points.clear();
    m_gestures.pointersMoved(points);
    event->accept();
}

void MapView::touchUngrabEvent()
{
    m_gestures.cancel();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    stopMotion();
    m_gestures.wheel(event->position(), event->angleDelta().y());
    event->accept();
}

void MapView::panBy(const QPointF &delta)
{
    const double world = WebMercator::worldSize(m_camera.zoom);
    // The centre moves against the drag so that the ground follows the pointer: in a world 200000
    // pixels wide, dragging 100 pixels right lowers the centre's x by 0.0005.
    setCamera({m_camera.center - delta / world, m_camera.zoom});
}

void MapView::zoomAround(const QPointF &point, double newZoom)
{
    // The limit must apply before the centre is computed; if only setCamera clamped the zoom, the
    // centre would belong to another zoom and the map would slip under the pointer.
    newZoom = std::max(kMinZoom, newZoom);
    const QPointF offset = point - QPointF(width() / 2, height() / 2);
    // The world point under the pointer stays there. With centre 0.5, offset 100 and a world
    // growing from 1000 to 2000 pixels, the anchor is 0.6 and the new centre 0.55, again 100
    // pixels from the anchor.
    const QPointF anchor = m_camera.center + offset / WebMercator::worldSize(m_camera.zoom);
    setCamera({anchor - offset / WebMercator::worldSize(newZoom), newZoom});
}

void MapView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item without resizing it leaves the chosen tiles valid.
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

// --- drawing ---

void MapView::redraw()
{
    // Markers and the dot are placed relative to the camera, so they are rebuilt with the ground;
    // polish() leads to updatePolish, which sets the ground flag.
    m_overlaysChanged = true;
    polish();
    update();
}

void MapView::redrawOverlays()
{
    // Without polish() the chosen tiles and labels are kept, so this suits changes that leave
    // camera, size and style alone.
    m_overlaysChanged = true;
    update();
}

void MapView::updatePolish()
{
    // Tiles are chosen (and fetched, or their painting started) and names placed here, on the GUI
    // thread (their images painted elsewhere); the render side only draws them.
    m_groundChanged = true;
    // Cleared before the size check, so an item without an area keeps no stale tiles or labels.
    m_tileQuads.clear();
    m_labels.clear();
    if (width() <= 0 || height() <= 0)
        return;
    if (m_tiles) {
        m_tileQuads = MapScene::chooseTiles(*m_tiles, m_camera.center, m_camera.zoom, size());
        return;
    }
    // Set before tiles are chosen; without a window the previous ratio stays in force.
    if (const QQuickWindow *win = window())
        m_standIn.setPixelRatio(win->effectiveDevicePixelRatio());
    StandInTiles standIn(m_standIn, StandInTileCache::shared());
    m_tileQuads = MapScene::chooseTiles(standIn, m_camera.center, m_camera.zoom, size());
    m_labels = m_standIn.labels(
        m_camera.center, m_camera.zoom, size(),
        [&standIn](int kind, const QString &text, int degrees) { return standIn.label(kind, text, degrees); });
}

// Qt Quick calls this while the GUI thread is blocked, which is why the members can be read here
// without a lock.
QSGNode *MapView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || width() <= 0 || height() <= 0) {
        // The item owns no node after this; once it has an area again, a new root is built below.
        delete oldNode;
        return nullptr;
    }
    auto *root = static_cast<MapSceneRoot *>(oldNode);
    if (!root) {
        root = new MapSceneRoot(win);
        // A new root has no content yet, so both layers must be filled even if nothing changed
        // since the last frame.
        m_groundChanged = m_overlaysChanged = true;
    }
    const MapFrame frame(win, size(), m_camera.center, m_camera.zoom);
    // Reading and clearing the flag together means a later frame without changes skips this work.
    if (std::exchange(m_groundChanged, false))
        MapScene::showGround(frame, *root, m_style, m_tileQuads, m_labels);
    // Called on each frame that gets this far, because setPolylines raises no flag and only
    // requests an update.
    MapScene::showRouteLines(frame, root->lines, m_polylines, m_projectedLines);
    // A null position stands for no dot, used when the location is switched off or not yet known.
    if (std::exchange(m_overlaysChanged, false))
        MapScene::showOverlays(frame, *root, m_myLocationEnabled && m_devicePosition ? &*m_devicePosition : nullptr,
                               m_markers);
    return root;
}

} // namespace corvela
