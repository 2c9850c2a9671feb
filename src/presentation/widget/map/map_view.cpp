#include "presentation/widget/map/map_view.h"

#include "presentation/widget/map/map_tile_source.h"
#include "presentation/widget/map/route_line_geometry.h"
#include "presentation/widget/map/web_mercator.h"

#include "config/settings.h"
#include "core/async/detached.h"
#include "injector/injector.h"
#include "utils/logger.h"

#include <QCoroSignal>
#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace corvela {

namespace {

constexpr double kFlingTimeConstant = 0.325; // seconds
constexpr double kFlingMinSpeed = 40;       // logical pixels per second
constexpr qint64 kVelocityWindowMs = 100;

// The scene-graph side of the view: its textures live and die with the node tree, on the
// render thread.
class MapRootNode : public QSGNode
{
public:
    // Texture of an image, uploaded once while the image is in use.
    QSGTexture *texture(QQuickWindow *window, const QImage &image)
    {
        const qint64 key = image.cacheKey();
        m_used.insert(key);
        auto &slot = m_textures[key];
        if (!slot)
            slot.reset(window->createTextureFromImage(image));
        return slot.get();
    }
    // Frees the textures that the last frame did not use.
    void endFrame()
    {
        std::erase_if(m_textures, [this](const auto &entry) { return !m_used.contains(entry.first); });
        m_used.clear();
    }
    void setLineLayer(QQuickWindow *window, const QImage &image)
    {
        m_lineTexture.reset(image.isNull() ? nullptr : window->createTextureFromImage(image));
    }
    QSGTexture *lineLayer() const { return m_lineTexture.get(); }

private:
    std::unordered_map<qint64, std::unique_ptr<QSGTexture>> m_textures;
    std::unordered_set<qint64> m_used;
    std::unique_ptr<QSGTexture> m_lineTexture;
};

// The device-location dot and its accuracy disc, drawn once.
const QImage &locationDot()
{
    static const QImage image = [] {
        QImage dot(48, 48, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(QPointF(24, 25), 20, 20);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setBrush(QColor(0x42, 0x85, 0xF4));
        p.drawEllipse(QPointF(24, 24), 14, 14);
        return dot;
    }();
    return image;
}

const QImage &accuracyDisc()
{
    static const QImage image = [] {
        QImage disc(128, 128, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x42, 0x85, 0xF4, 90), 2));
        p.setBrush(QColor(0x42, 0x85, 0xF4, 40));
        p.drawEllipse(QPointF(64, 64), 63, 63);
        return disc;
    }();
    return image;
}

quint32 blockHash(qint64 i, qint64 j)
{
    quint64 h = quint64(i) * 0x9E3779B97F4A7C15ull ^ (quint64(j) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return quint32(h);
}

} // namespace

MapView::MapView(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setClip(true);
    m_clock.start();

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        QPointF delta = m_animationTo.center - m_animationFrom.center;
        if (delta.x() > 0.5) // the short way round the antimeridian
            delta.rx() -= 1;
        else if (delta.x() < -0.5)
            delta.rx() += 1;
        setCamera({m_animationFrom.center + delta * t,
                   m_animationFrom.zoom + (m_animationTo.zoom - m_animationFrom.zoom) * t});
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        setCamera(m_animationTo);
        endCameraAnimation();
    });

    m_flingTimer.setInterval(16);
    connect(&m_flingTimer, &QTimer::timeout, this, &MapView::flingStep);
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
    if (m_tileSourceSet)
        return;
    try {
        const Settings &settings = Settings::current();
        QString cacheDir = settings.mapTileCacheDir;
        if (cacheDir.isEmpty() && !settings.mapTileUrl.isEmpty())
            cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map_tiles");
        setTileSource(settings.mapTileUrl, cacheDir);
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
}

// --- camera ---

CameraPosition MapView::cameraPosition() const
{
    return {WebMercator::unproject(m_camera.center), m_camera.zoom, 0, 0};
}

void MapView::setCamera(Camera camera)
{
    camera.zoom = std::max(kMinZoom, camera.zoom);
    camera.center.rx() -= std::floor(camera.center.x());
    camera.center.ry() = std::clamp(camera.center.y(), 0.0, 1.0);
    if (camera.center == m_camera.center && camera.zoom == m_camera.zoom)
        return;
    m_camera = camera;
    markLinesDirty();
    redraw();
    Q_EMIT cameraPositionChanged(cameraPosition());
}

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
    target.zoom = std::max(kMinZoom, target.zoom);
    if (duration.count() <= 0) {
        setCamera(target);
        co_return;
    }
    const auto waiter = std::make_unique<CameraMoveWaiter>();
    m_animationWaiter = waiter.get();
    m_animationFrom = m_camera;
    m_animationTo = target;
    m_animation.setDuration(int(duration.count()));
    m_animation.start();
    // `this` is not used after the resume: the view may be gone by then.
    co_await qCoro(waiter.get(), &CameraMoveWaiter::ended);
}

void MapView::endCameraAnimation()
{
    if (CameraMoveWaiter *waiter = m_animationWaiter.data()) {
        m_animationWaiter.clear();
        Q_EMIT waiter->ended();
    }
}

void MapView::stopMotion()
{
    m_flingTimer.stop();
    if (m_animation.state() != QAbstractAnimation::Stopped)
        m_animation.stop(); // does not emit finished
    endCameraAnimation();
}

QPointF MapView::toScreen(const LatLng &position) const
{
    const double world = WebMercator::worldSize(m_camera.zoom);
    QPointF delta = WebMercator::project(position) - m_camera.center;
    delta.rx() -= std::round(delta.x());
    return QPointF(width() / 2, height() / 2) + delta * world;
}

LatLng MapView::fromScreen(const QPointF &point) const
{
    const double world = WebMercator::worldSize(m_camera.zoom);
    return WebMercator::unproject(m_camera.center + (point - QPointF(width() / 2, height() / 2)) / world);
}

// --- content ---

void MapView::setMarkers(QList<MapMarker> markers)
{
    if (markers == m_markers)
        return;
    m_markers = std::move(markers);
    redraw();
}

void MapView::setPolylines(QList<MapPolyline> polylines)
{
    if (polylines == m_polylines)
        return;
    const QList<MapPolyline> previous = std::exchange(m_polylines, std::move(polylines));
    const QList<QList<QPointF>> previousProjected = std::exchange(m_projectedLines, {});
    std::stable_sort(m_polylines.begin(), m_polylines.end(),
                     [](const MapPolyline &a, const MapPolyline &b) { return a.zIndex < b.zIndex; });

    // A growing route line is a prefix of a line already projected (its grey copy, or itself one
    // step earlier): its points are taken from there instead of projected again every step.
    auto prefixOf = [](const QList<LatLng> &points, const QList<MapPolyline> &lines,
                       const QList<QList<QPointF>> &projected) -> std::optional<QList<QPointF>> {
        for (qsizetype i = 0; i < projected.size(); ++i) {
            const QList<LatLng> &from = lines[i].points;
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
                QPointF w = WebMercator::project(p);
                if (!world->isEmpty()) // keep the line continuous across the antimeridian
                    w.rx() -= std::round(w.x() - world->constLast().x());
                world->append(w);
            }
        }
        m_projectedLines.append(std::move(*world));
    }
    markLinesDirty();
    redraw();
}

void MapView::markLinesDirty()
{
    m_linesDirty = true;
}

std::optional<QString> MapView::setMapStyle(const QByteArray &document)
{
    try {
        MapStyle style = MapStyle::fromJson(document);
        if (style != m_style) {
            m_style = style;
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
        m_flingTimer.stop();
        m_pointers.clear();
        m_samples.clear();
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
    redraw();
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
    disconnect(m_locationConnection);
    m_devicePosition.reset();
    if (!m_myLocationEnabled)
        return;
    LocationService *service = m_locationService.data();
    if (!service && injector().isRegistered<LocationService>()) {
        m_registeredLocationService = injector().get<LocationService>();
        service = m_registeredLocationService.get();
    }
    if (!service)
        return;
    m_devicePosition = service->lastKnownPosition();
    m_locationConnection = connect(service, &LocationService::positionUpdated, this,
                                   [this](const DevicePosition &position) {
                                       m_devicePosition = position;
                                       redraw();
                                   });
    startDetached(askDevicePosition(service));
}

QCoro::Task<> MapView::askDevicePosition(QPointer<LocationService> service)
{
    // The dot shows only with the permission granted; it never asks for the permission.
    QPointer<MapView> self(this);
    try {
        const LocationPermission permission = co_await service->checkPermission();
        if (!self || !service || !isGranted(permission))
            co_return;
        const DevicePosition position = co_await service->getCurrentPosition(std::chrono::seconds(10));
        // A late answer of a service that was replaced meanwhile is not shown.
        const LocationService *current = m_locationService ? m_locationService.data() : m_registeredLocationService.get();
        if (!self || !m_myLocationEnabled || service != current)
            co_return;
        m_devicePosition = position;
        redraw();
    } catch (const std::exception &e) {
        Logger::debug(QStringLiteral("Device position unavailable: ") + QString::fromUtf8(e.what()));
    }
}

// --- gestures ---

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    stopMotion();
    pointersMoved({event->position()}, m_clock.elapsed());
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_interactive || m_pointers.isEmpty()) {
        event->ignore();
        return;
    }
    pointersMoved({event->position()}, m_clock.elapsed());
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_interactive || m_pointers.isEmpty()) {
        event->ignore();
        return;
    }
    pointersMoved({event->position()}, m_clock.elapsed());
    pointersMoved({}, m_clock.elapsed());
    event->accept();
}

void MapView::mouseUngrabEvent()
{
    m_pointers.clear();
    m_samples.clear();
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
    for (const QEventPoint &point : event->points())
        if (point.state() != QEventPoint::Released)
            points.append(point.position());
    if (event->type() == QEvent::TouchCancel)
        points.clear();
    pointersMoved(points, m_clock.elapsed());
    event->accept();
}

void MapView::touchUngrabEvent()
{
    m_pointers.clear();
    m_samples.clear();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    stopMotion();
    const double steps = event->angleDelta().y() / 120.0;
    zoomAround(event->position(), m_camera.zoom + steps * 0.5);
    event->accept();
}

void MapView::pointersMoved(const QList<QPointF> &points, qint64 timeMs)
{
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
        panBy(points.first() - m_pointers.first());
        m_samples.append({timeMs, points.first()});
        while (m_samples.size() > 2 && timeMs - m_samples.first().timeMs > kVelocityWindowMs)
            m_samples.removeFirst();
    } else {
        const QPointF oldCentre = (m_pointers[0] + m_pointers[1]) / 2;
        const QPointF newCentre = (points[0] + points[1]) / 2;
        const double oldSpan = QLineF(m_pointers[0], m_pointers[1]).length();
        const double newSpan = QLineF(points[0], points[1]).length();
        panBy(newCentre - oldCentre);
        if (oldSpan > 1 && newSpan > 1)
            zoomAround(newCentre, m_camera.zoom + std::log2(newSpan / oldSpan));
    }
    m_pointers = points;
}

void MapView::panBy(const QPointF &delta)
{
    const double world = WebMercator::worldSize(m_camera.zoom);
    setCamera({m_camera.center - delta / world, m_camera.zoom});
}

void MapView::zoomAround(const QPointF &point, double newZoom)
{
    newZoom = std::max(kMinZoom, newZoom);
    const QPointF offset = point - QPointF(width() / 2, height() / 2);
    const QPointF anchor = m_camera.center + offset / WebMercator::worldSize(m_camera.zoom);
    setCamera({anchor - offset / WebMercator::worldSize(newZoom), newZoom});
}

void MapView::startFling()
{
    if (m_samples.size() < 2)
        return;
    const Sample &first = m_samples.first();
    const Sample &last = m_samples.last();
    const qint64 dt = last.timeMs - first.timeMs;
    if (dt <= 0 || m_clock.elapsed() - last.timeMs > kVelocityWindowMs)
        return;
    m_flingVelocity = (last.position - first.position) * (1000.0 / double(dt));
    if (std::hypot(m_flingVelocity.x(), m_flingVelocity.y()) < kFlingMinSpeed * 4)
        return;
    m_flingStartMs = m_clock.elapsed();
    m_flingTravelled = {};
    m_flingTimer.start();
}

void MapView::flingStep()
{
    const double t = (m_clock.elapsed() - m_flingStartMs) / 1000.0;
    const double decay = std::exp(-t / kFlingTimeConstant);
    const QPointF travelled = m_flingVelocity * kFlingTimeConstant * (1 - decay);
    panBy(travelled - m_flingTravelled);
    m_flingTravelled = travelled;
    if (std::hypot(m_flingVelocity.x(), m_flingVelocity.y()) * decay < kFlingMinSpeed)
        m_flingTimer.stop();
}

void MapView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        markLinesDirty();
        redraw();
    }
}

// --- drawing ---

void MapView::redraw()
{
    polish();
    update();
}

void MapView::updatePolish()
{
    // Tiles are chosen (and fetched) here, on the GUI thread; the render side only draws them.
    m_tileQuads.clear();
    if (!m_tiles || width() <= 0 || height() <= 0)
        return;
    const double zoom = m_camera.zoom;
    const QPointF origin = m_camera.center * WebMercator::worldSize(zoom) - QPointF(width() / 2, height() / 2);
    const int tileZoom = std::clamp(int(std::floor(zoom)), 0, MapTileSource::kMaxZoom);
    const double tileSize = WebMercator::kTileSize * std::exp2(zoom - tileZoom);
    const qint64 count = qint64(1) << tileZoom;
    const qint64 x0 = qint64(std::floor(origin.x() / tileSize));
    const qint64 x1 = qint64(std::floor((origin.x() + width()) / tileSize));
    const qint64 y0 = std::max<qint64>(0, qint64(std::floor(origin.y() / tileSize)));
    const qint64 y1 = std::min<qint64>(count - 1, qint64(std::floor((origin.y() + height()) / tileSize)));
    for (qint64 ty = y0; ty <= y1; ++ty) {
        for (qint64 tx = x0; tx <= x1; ++tx) {
            const int wrappedX = int(((tx % count) + count) % count);
            const QRectF rect(tx * tileSize - origin.x(), ty * tileSize - origin.y(), tileSize, tileSize);
            QImage image = m_tiles->tile(tileZoom, wrappedX, int(ty));
            if (!image.isNull()) {
                m_tileQuads.append({rect, image, QRectF(0, 0, image.width(), image.height())});
                continue;
            }
            // While a tile loads, a coarser one stands in for it, scaled up.
            for (int up = 1; up <= 4 && tileZoom - up >= 0; ++up) {
                const QImage parent = m_tiles->cachedTile(tileZoom - up, wrappedX >> up, int(ty >> up));
                if (parent.isNull())
                    continue;
                const double part = parent.width() / double(1 << up);
                const int mask = (1 << up) - 1;
                m_tileQuads.append({rect, parent, QRectF((wrappedX & mask) * part, (int(ty) & mask) * part, part, part)});
                break;
            }
        }
    }
}

QSGNode *MapView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    auto *root = static_cast<MapRootNode *>(oldNode);
    if (!root) {
        root = new MapRootNode;
        m_linesDirty = true; // a new node tree has no line layer yet
    }
    // The node set is small (tens of nodes) and rebuilt each frame; textures are kept.
    while (QSGNode *child = root->firstChild()) {
        root->removeChildNode(child);
        delete child;
    }

    const QRectF viewport(0, 0, width(), height());
    const double dpr = win->effectiveDevicePixelRatio();
    const double zoom = m_camera.zoom;
    const double world = WebMercator::worldSize(zoom);
    const QPointF origin = m_camera.center * world - QPointF(width() / 2, height() / 2); // world px at (0,0)

    auto addRect = [&](const QRectF &rect, const QColor &color) {
        QSGRectangleNode *node = win->createRectangleNode();
        node->setRect(rect.intersected(viewport));
        node->setColor(color);
        root->appendChildNode(node);
    };
    auto addImage = [&](QSGTexture *texture, const QRectF &rect, const QRectF &source = {}) {
        QSGImageNode *node = win->createImageNode();
        node->setTexture(texture);
        node->setRect(rect);
        node->setSourceRect(source.isNull() ? QRectF(QPointF(0, 0), texture->textureSize()) : source);
        node->setFiltering(QSGTexture::Linear);
        node->setOwnsTexture(false);
        root->appendChildNode(node);
    };

    addRect(viewport, m_style.land);

    // Ground: tiles when a source is set, else drawn streets.
    for (const TileQuad &quad : std::as_const(m_tileQuads))
        addImage(root->texture(win, quad.image), quad.rect, quad.source);
    if (!m_tiles) {
        // Streets every 1/2^level of the world: 64 to 128 px apart, every fourth a main road.
        const int level = int(std::floor(zoom)) + 2;
        const double spacing = world / std::exp2(level);
        const double street = 5, mainRoad = 9;
        // Parks on a fixed grid so they stay put while zooming.
        if (m_style.parksVisible && zoom >= 14) {
            const double cell = world / std::exp2(17);
            const qint64 i0 = qint64(std::floor(origin.x() / cell)), i1 = qint64(std::floor((origin.x() + width()) / cell));
            const qint64 j0 = qint64(std::floor(origin.y() / cell)), j1 = qint64(std::floor((origin.y() + height()) / cell));
            for (qint64 j = j0; j <= j1; ++j)
                for (qint64 i = i0; i <= i1; ++i)
                    if (blockHash(i, j) % 11 == 0)
                        addRect(QRectF(i * cell - origin.x(), j * cell - origin.y(), cell, cell)
                                    .adjusted(cell * 0.1, cell * 0.1, -cell * 0.1, -cell * 0.1),
                                m_style.park);
        }
        const qint64 i0 = qint64(std::floor(origin.x() / spacing)) - 1;
        const qint64 i1 = qint64(std::ceil((origin.x() + width()) / spacing)) + 1;
        const qint64 j0 = qint64(std::floor(origin.y() / spacing)) - 1;
        const qint64 j1 = qint64(std::ceil((origin.y() + height()) / spacing)) + 1;
        for (int pass = 0; pass < 2; ++pass) { // main roads over streets
            for (qint64 i = i0; i <= i1; ++i) {
                const bool main = i % 4 == 0;
                if (main != (pass == 1))
                    continue;
                const double w = main ? mainRoad : street;
                addRect(QRectF(i * spacing - origin.x() - w / 2, 0, w, height()), main ? m_style.mainRoad : m_style.street);
            }
            for (qint64 j = j0; j <= j1; ++j) {
                const bool main = j % 4 == 0;
                if (main != (pass == 1))
                    continue;
                const double w = main ? mainRoad : street;
                addRect(QRectF(0, j * spacing - origin.y() - w / 2, width(), w), main ? m_style.mainRoad : m_style.street);
            }
        }
    }

    // Route lines. The screen runs of each line, on the copy of it nearest the camera.
    auto runsOf = [&](qsizetype l) {
        const QList<QPointF> &points = m_projectedLines[l];
        const double margin = m_polylines[l].width * 2;
        const double shift = points.isEmpty() ? 0 : std::round(points.first().x() - m_camera.center.x());
        return RouteLineGeometry::visibleRuns(
            points, [&](const QPointF &w) { return QPointF((w.x() - shift) * world - origin.x(), w.y() * world - origin.y()); },
            viewport.adjusted(-margin, -margin, margin, margin));
    };
    const bool software = win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (!software) {
        // Triangles, rebuilt each frame: no image to redraw and upload.
        for (qsizetype l = 0; l < m_polylines.size(); ++l) {
            if (m_polylines[l].width <= 0)
                continue;
            const auto runs = runsOf(l);
            const int count = RouteLineGeometry::vertexCount(runs);
            if (count == 0)
                continue;
            auto *node = new QSGGeometryNode;
            auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), count);
            geometry->setDrawingMode(QSGGeometry::DrawTriangles);
            RouteLineGeometry::fill(runs, m_polylines[l].width, m_polylines[l].color, dpr, geometry->vertexDataAsColoredPoint2D());
            node->setGeometry(geometry);
            node->setMaterial(new QSGVertexColorMaterial);
            node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
            root->appendChildNode(node);
        }
        root->setLineLayer(win, {});
    } else if (m_linesDirty) {
        // The software renderer draws no custom geometry: the lines are rasterised into one
        // viewport-sized layer, redrawn when the lines or the camera change.
        m_linesDirty = false;
        QImage layer;
        if (!m_polylines.isEmpty()) {
            layer = QImage((viewport.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            layer.setDevicePixelRatio(dpr);
            layer.fill(Qt::transparent);
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            for (qsizetype l = 0; l < m_polylines.size(); ++l) {
                const MapPolyline &line = m_polylines[l];
                if (line.width <= 0)
                    continue;
                painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                for (const QList<QPointF> &run : runsOf(l))
                    painter.drawPolyline(run.constData(), int(run.size()));
            }
        }
        root->setLineLayer(win, layer);
    }
    if (software)
        if (QSGTexture *lines = root->lineLayer())
            addImage(lines, viewport);

    // Device location.
    if (m_myLocationEnabled && m_devicePosition) {
        const LatLng at{m_devicePosition->latitude, m_devicePosition->longitude};
        const QPointF p = toScreen(at);
        const double radius = m_devicePosition->accuracyMeters / WebMercator::metresPerPixel(at.latitude, zoom);
        if (radius > 12)
            addImage(root->texture(win, accuracyDisc()), QRectF(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius));
        addImage(root->texture(win, locationDot()), QRectF(p.x() - 12, p.y() - 12, 24, 24));
    }

    // Markers, lowest z-index first; an image is shown at its pixel size on the screen.
    QList<const MapMarker *> visible;
    for (const MapMarker &marker : m_markers)
        if (marker.visible && !marker.icon.isNull())
            visible.append(&marker);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const MapMarker *a, const MapMarker *b) { return a->zIndex < b->zIndex; });
    for (const MapMarker *marker : std::as_const(visible)) {
        const QSizeF size = QSizeF(marker->icon.size()) / dpr;
        const QPointF p = toScreen(marker->position);
        const QRectF rect(p.x() - marker->anchor.x() * size.width(), p.y() - marker->anchor.y() * size.height(),
                          size.width(), size.height());
        if (rect.intersects(viewport))
            addImage(root->texture(win, marker->icon), rect);
    }

    root->endFrame();
    return root;
}

} // namespace corvela
