#include "presentation/widget/map/map_scene.h"

#include "presentation/widget/map/map_tile_provider.h"
#include "presentation/widget/map/route_line_geometry.h"
#include "presentation/widget/map/web_mercator.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace corvela {

namespace {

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

} // namespace

QSGTexture *MapSceneRoot::texture(QQuickWindow *window, const QImage &image)
{
    const qint64 key = image.cacheKey();
    m_used.insert(key);
    auto &slot = m_textures[key];
    if (!slot)
        slot.reset(window->createTextureFromImage(image));
    return slot.get();
}

void MapSceneRoot::endFrame()
{
    std::erase_if(m_textures, [this](const auto &entry) { return !m_used.contains(entry.first); });
    m_used.clear();
}

void MapSceneRoot::setLineLayer(QQuickWindow *window, const QImage &image)
{
    m_lineTexture.reset(image.isNull() ? nullptr : window->createTextureFromImage(image));
}

MapFrame::MapFrame(QQuickWindow *window, MapSceneRoot *root, QSizeF size, QPointF center, double zoom)
    : window(window)
    , root(root)
    , viewport(QPointF(0, 0), size)
    , dpr(window->effectiveDevicePixelRatio())
    , center(center)
    , zoom(zoom)
    , world(WebMercator::worldSize(zoom))
    , origin(center * world - QPointF(size.width() / 2, size.height() / 2))
{}

QPointF MapFrame::toScreen(const LatLng &position) const
{
    QPointF delta = WebMercator::project(position) - center;
    delta.rx() -= std::round(delta.x());
    return viewport.center() + delta * world;
}

void MapFrame::addRect(const QRectF &rect, const QColor &color) const
{
    QSGRectangleNode *node = window->createRectangleNode();
    node->setRect(rect.intersected(viewport));
    node->setColor(color);
    root->appendChildNode(node);
}

void MapFrame::addImage(QSGTexture *texture, const QRectF &rect, const QRectF &source) const
{
    QSGImageNode *node = window->createImageNode();
    node->setTexture(texture);
    node->setRect(rect);
    node->setSourceRect(source.isNull() ? QRectF(QPointF(0, 0), texture->textureSize()) : source);
    node->setFiltering(QSGTexture::Linear);
    node->setOwnsTexture(false);
    root->appendChildNode(node);
}

namespace MapScene {

QList<TileQuad> chooseTiles(MapTileProvider &tiles, QPointF center, double zoom, QSizeF size)
{
    QList<TileQuad> quads;
    const double width = size.width(), height = size.height();
    const QPointF origin = center * WebMercator::worldSize(zoom) - QPointF(width / 2, height / 2);
    const int tileZoom = tiles.tileZoom(zoom);
    const double tileSize = WebMercator::kTileSize * std::exp2(zoom - tileZoom);
    const qint64 count = qint64(1) << tileZoom;
    const qint64 x0 = qint64(std::floor(origin.x() / tileSize));
    const qint64 x1 = qint64(std::floor((origin.x() + width) / tileSize));
    const qint64 y0 = std::max<qint64>(0, qint64(std::floor(origin.y() / tileSize)));
    const qint64 y1 = std::min<qint64>(count - 1, qint64(std::floor((origin.y() + height) / tileSize)));
    for (qint64 ty = y0; ty <= y1; ++ty) {
        for (qint64 tx = x0; tx <= x1; ++tx) {
            const int wrappedX = int(((tx % count) + count) % count);
            const QRectF rect(tx * tileSize - origin.x(), ty * tileSize - origin.y(), tileSize, tileSize);
            QImage image = tiles.tile(tileZoom, wrappedX, int(ty));
            if (!image.isNull()) {
                quads.append({rect, image, QRectF(0, 0, image.width(), image.height())});
                continue;
            }
            for (int up = 1; up <= 4 && tileZoom - up >= 0; ++up) {
                const QImage parent = tiles.cachedTile(tileZoom - up, wrappedX >> up, int(ty >> up));
                if (parent.isNull())
                    continue;
                const double part = parent.width() / double(1 << up);
                const int mask = (1 << up) - 1;
                quads.append({rect, parent, QRectF((wrappedX & mask) * part, (int(ty) & mask) * part, part, part)});
                break;
            }
        }
    }
    return quads;
}

void addGround(const MapFrame &frame, const MapStyle &style)
{
    frame.addRect(frame.viewport, style.land);
}

void addTiles(const MapFrame &frame, const QList<TileQuad> &tiles)
{
    for (const TileQuad &quad : tiles)
        frame.addImage(frame.root->texture(frame.window, quad.image), quad.rect, quad.source);
}

void addLabels(const MapFrame &frame, const QList<StandInCity::Label> &labels)
{
    for (const StandInCity::Label &label : labels)
        frame.addImage(frame.root->texture(frame.window, label.image), label.rect);
}

void addRouteLines(const MapFrame &frame, const QList<MapPolyline> &lines, const QList<QList<QPointF>> &projected,
                   bool &linesDirty)
{
    // The screen runs of each line, on the copy of it nearest the camera.
    auto runsOf = [&](qsizetype l) {
        const QList<QPointF> &points = projected[l];
        const double margin = lines[l].width * 2;
        const double shift = points.isEmpty() ? 0 : std::round(points.first().x() - frame.center.x());
        return RouteLineGeometry::visibleRuns(
            points,
            [&](const QPointF &w) {
                return QPointF((w.x() - shift) * frame.world - frame.origin.x(),
                               w.y() * frame.world - frame.origin.y());
            },
            frame.viewport.adjusted(-margin, -margin, margin, margin));
    };
    QQuickWindow *win = frame.window;
    const bool software = win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (!software) {
        // Triangles, rebuilt each frame: no image to redraw and upload.
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (lines[l].width <= 0)
                continue;
            const auto runs = runsOf(l);
            const int count = RouteLineGeometry::vertexCount(runs);
            if (count == 0)
                continue;
            auto *node = new QSGGeometryNode;
            auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), count);
            geometry->setDrawingMode(QSGGeometry::DrawTriangles);
            RouteLineGeometry::fill(runs, lines[l].width, lines[l].color, frame.dpr,
                                    geometry->vertexDataAsColoredPoint2D());
            node->setGeometry(geometry);
            node->setMaterial(new QSGVertexColorMaterial);
            node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
            frame.root->appendChildNode(node);
        }
        frame.root->setLineLayer(win, {});
        return;
    }
    if (linesDirty) {
        // One viewport-sized layer, redrawn when the lines or the camera change.
        linesDirty = false;
        QImage layer;
        if (!lines.isEmpty()) {
            layer = QImage((frame.viewport.size() * frame.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            layer.setDevicePixelRatio(frame.dpr);
            layer.fill(Qt::transparent);
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            for (qsizetype l = 0; l < lines.size(); ++l) {
                const MapPolyline &line = lines[l];
                if (line.width <= 0)
                    continue;
                painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                for (const QList<QPointF> &run : runsOf(l))
                    painter.drawPolyline(run.constData(), int(run.size()));
            }
        }
        frame.root->setLineLayer(win, layer);
    }
    if (QSGTexture *layer = frame.root->lineLayer())
        frame.addImage(layer, frame.viewport);
}

void addDeviceDot(const MapFrame &frame, const DevicePosition &position)
{
    const LatLng at{position.latitude, position.longitude};
    const QPointF p = frame.toScreen(at);
    const double radius = position.accuracyMeters / WebMercator::metresPerPixel(at.latitude, frame.zoom);
    if (radius > 12)
        frame.addImage(frame.root->texture(frame.window, accuracyDisc()),
                       QRectF(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius));
    frame.addImage(frame.root->texture(frame.window, locationDot()), QRectF(p.x() - 12, p.y() - 12, 24, 24));
}

void addMarkers(const MapFrame &frame, const QList<MapMarker> &markers)
{
    QList<const MapMarker *> visible;
    for (const MapMarker &marker : markers)
        if (marker.visible && !marker.icon.isNull())
            visible.append(&marker);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const MapMarker *a, const MapMarker *b) { return a->zIndex < b->zIndex; });
    for (const MapMarker *marker : std::as_const(visible)) {
        const QSizeF size = QSizeF(marker->icon.size()) / frame.dpr;
        const QPointF p = frame.toScreen(marker->position);
        const QRectF rect(p.x() - marker->anchor.x() * size.width(), p.y() - marker->anchor.y() * size.height(),
                          size.width(), size.height());
        if (rect.intersects(frame.viewport))
            frame.addImage(frame.root->texture(frame.window, marker->icon), rect);
    }
}

} // namespace MapScene

} // namespace corvela
