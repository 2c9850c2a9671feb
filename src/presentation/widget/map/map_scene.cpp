/*
 * Builds and updates the map's scene graph from tiles, labels, route lines, the device position
 * and markers. chooseTiles picks images for a camera, and the show functions then place them
 * through a MapFrame, which converts world coordinates to viewport pixels. Image layers share one
 * scheme: nodes are reused by position and textures are kept by image key until an update no
 * longer asks for them. Route lines keep their own state, so a pan inside the covered area changes
 * just a transform, while other changes rebuild triangles or, with the software renderer, repaint
 * an image.
 */
#include "presentation/widget/map/map_scene.h"

#include "presentation/widget/map/map_tile_provider.h"
#include "presentation/widget/map/route_line_geometry.h"
#include "presentation/widget/map/web_mercator.h"

#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGTransformNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace corvela {

namespace {

// The device-location dot and its accuracy disc, drawn once.
const QImage &locationDot()
{
    // Being static, the image keeps one cache key, so a layer's TextureSet uploads it once and
    // finds it again on later frames. Its 48 pixels are shown in a 24-pixel logical square, which
    // matches a device pixel ratio of 2. The faint black ellipse sits one pixel lower and shows as
    // a shadow.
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

QSGTexture *TextureSet::texture(QQuickWindow *window, const QImage &image)
{
    // Copies of a QImage that share pixels have the same cache key, while changing the pixels
    // gives a new one, so an edited image gets a new texture. The set keeps ownership of the
    // returned texture.
    const qint64 key = image.cacheKey();
    m_used.insert(key);
    auto &slot = m_textures[key];
    if (!slot)
        slot.reset(window->createTextureFromImage(image));
    return slot.get();
}

// Call this once the nodes show their new textures and surplus nodes are gone, because it destroys
// textures that an old node could still point to.
void TextureSet::endUpdate()
{
    std::erase_if(m_textures, [this](const auto &entry) { return !m_used.contains(entry.first); });
    m_used.clear();
}

void ImageLayer::show(QQuickWindow *window, const QList<TileQuad> &images)
{
    // Nodes are matched to quads by position in the list, not by image, so a node may get another
    // texture on the next update. The order of the quads is the drawing order.
    QSGNode *child = node->firstChild();
    for (const TileQuad &quad : images) {
        auto *image = static_cast<QSGImageNode *>(child);
        const bool added = !image;
        if (added) {
            image = window->createImageNode();
            image->setFiltering(QSGTexture::Linear);
            // The TextureSet owns the textures and several nodes may share one, so a node must not
            // delete its texture.
            image->setOwnsTexture(false);
        }
        QSGTexture *texture = textures.texture(window, quad.image);
        if (image->texture() != texture)
            image->setTexture(texture);
        image->setRect(quad.rect);
        image->setSourceRect(quad.source.isNull() ? QRectF(QPointF(0, 0), texture->textureSize()) : quad.source);
        if (added) // complete before the renderer sees it
            node->appendChildNode(image);
        child = image->nextSibling();
    }
    // These nodes may hold textures that endUpdate is about to free, so they are removed first.
    // The next sibling is read before the delete because the node is gone afterwards.
    while (child) { // nodes this update did not need
        QSGNode *next = child->nextSibling();
        node->removeChildNode(child);
        delete child;
        child = next;
    }
    textures.endUpdate();
}

MapSceneRoot::MapSceneRoot(QQuickWindow *window)
    : ground(window->createRectangleNode())
{
    // The order of these appends is the paint order, since later children are drawn over earlier
    // ones. Adding a layer means choosing its place here.
    appendChildNode(ground);
    for (ImageLayer *layer : {&tiles, &labels}) {
        layer->node = new QSGNode;
        appendChildNode(layer->node);
    }
    lines.node = new QSGTransformNode;
    appendChildNode(lines.node);
    for (ImageLayer *layer : {&dot, &markers}) {
        layer->node = new QSGNode;
        appendChildNode(layer->node);
    }
}

// The origin uses the world member, so world has to stay declared before origin in the struct.
// With a world of 1024 pixels, a centre of (0.5, 0.5) and a 400 by 200 viewport, the origin is
// (312, 412).
MapFrame::MapFrame(QQuickWindow *window, QSizeF size, QPointF center, double zoom)
    : window(window)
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
    // Removes whole turns around the world. With the camera at x 0.02 and a position at 0.98 the
    // difference 0.96 becomes -0.04, so the point lands just left of the centre instead of nearly
    // a world away.
    delta.rx() -= std::round(delta.x());
    return viewport.center() + delta * world;
}

namespace MapScene {

QList<TileQuad> chooseTiles(MapTileProvider &tiles, QPointF center, double zoom, QSizeF size)
{
    QList<TileQuad> quads;
    const double width = size.width(), height = size.height();
    const QPointF origin = center * WebMercator::worldSize(zoom) - QPointF(width / 2, height / 2);
    const int tileZoom = tiles.tileZoom(zoom);
    // Tiles exist for whole zoom levels and are scaled in between: at zoom 14.5 with tile level 14
    // each one is drawn about 1.41 times its nominal size.
    const double tileSize = WebMercator::kTileSize * std::exp2(zoom - tileZoom);
    const qint64 count = qint64(1) << tileZoom;
    // Columns are left unclamped because the world repeats sideways, whereas rows are clamped to
    // the tiles that exist. The unwrapped column places the rectangle and the wrapped one selects
    // the image.
    const qint64 x0 = qint64(std::floor(origin.x() / tileSize));
    const qint64 x1 = qint64(std::floor((origin.x() + width) / tileSize));
    const qint64 y0 = std::max<qint64>(0, qint64(std::floor(origin.y() / tileSize)));
    const qint64 y1 = std::min<qint64>(count - 1, qint64(std::floor((origin.y() + height) / tileSize)));
    for (qint64 ty = y0; ty <= y1; ++ty) {
        for (qint64 tx = x0; tx <= x1; ++tx) {
            // The remainder of a negative number is negative in C++, hence the added count: with 4
            // columns, column -1 becomes 3.
            const int wrappedX = int(((tx % count) + count) % count);
            const QRectF rect(tx * tileSize - origin.x(), ty * tileSize - origin.y(), tileSize, tileSize);
            QImage image = tiles.tile(tileZoom, wrappedX, int(ty));
            if (!image.isNull()) {
                quads.append({rect, image, QRectF(0, 0, image.width(), image.height())});
                continue;
            }
            // Tries up to four coarser levels, nearest first, and takes the matching square of the
            // ancestor. For column 13 and two levels up, the parent column is 3 and 13 & 3 = 1, so
            // a 256-pixel parent supplies the 64 pixels starting at 64. If none is cached, no quad
            // is added and the land colour shows there.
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

void showGround(const MapFrame &frame, MapSceneRoot &root, const MapStyle &style, const QList<TileQuad> &tiles,
                const QList<StandInCity::Label> &labels)
{
    root.ground->setRect(frame.viewport);
    root.ground->setColor(style.land);
    root.tiles.show(frame.window, tiles);
    QList<TileQuad> names;
    names.reserve(labels.size());
    for (const StandInCity::Label &label : labels)
        names.append({label.rect, label.image, {}});
    root.labels.show(frame.window, names);
}

namespace {

// The screen runs of a line (in the coordinates of `frame`'s viewport), on the copy of it nearest
// the camera, inside `clip`.
QList<QList<QPointF>> runsOf(const MapFrame &frame, const QList<QPointF> &points, const QRectF &clip)
{
    // One shift, taken from the first point, serves the whole line; shifting points separately
    // could tear a line apart where neighbours choose different copies. A first point at 0.9 with
    // the camera at 0.1 gives a shift of 1 and is drawn at -0.1.
    const double shift = points.isEmpty() ? 0 : std::round(points.first().x() - frame.center.x());
    return RouteLineGeometry::visibleRuns(
        points,
        [&](const QPointF &w) {
            return QPointF((w.x() - shift) * frame.world - frame.origin.x(), w.y() * frame.world - frame.origin.y());
        },
        clip);
}

QSGGeometryNode *lineNode(const QList<QList<QPointF>> &runs, const MapPolyline &line, double dpr)
{
    const int count = RouteLineGeometry::vertexCount(runs);
    if (count == 0)
        return nullptr;
    auto *node = new QSGGeometryNode;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), count);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    RouteLineGeometry::fill(runs, line.width, line.color, dpr, geometry->vertexDataAsColoredPoint2D());
    node->setGeometry(geometry);
    node->setMaterial(new QSGVertexColorMaterial);
    // The node deletes its geometry and material with itself, so the caller only has to delete the
    // node.
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

void strokeRuns(QPainter &painter, const MapPolyline &line, const QList<QList<QPointF>> &runs)
{
    painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const QList<QPointF> &run : runs)
        painter.drawPolyline(run.constData(), int(run.size()));
}

// Whether `now` is `before` grown at its end (the animated route's step).
bool hasGrown(const MapPolyline &before, const MapPolyline &now)
{
    // The old points must be an exact prefix of the new ones. A changed style or an altered
    // earlier point fails the test and leads to a full repaint.
    return now.id == before.id && now.color == before.color && now.width == before.width &&
           now.zIndex == before.zIndex && now.points.size() > before.points.size() &&
           std::equal(before.points.cbegin(), before.points.cend(), now.points.cbegin());
}

} // namespace

void showRouteLines(const MapFrame &frame, RouteLineLayer &layer, const QList<MapPolyline> &lines,
                    const QList<QList<QPointF>> &projected)
{
    // There are three outcomes: move the existing layer, rebuild it, or with the software renderer
    // add only the new end of the top line. Entries of `projected` must match `lines` index by
    // index.
    QQuickWindow *win = frame.window;
    const bool software = win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    // Where the current viewport lies in the coordinates the lines were built in.
    const QPointF panned = frame.origin - layer.builtOrigin;
    // A new zoom changes the world size and so forces a rebuild. Otherwise the viewport, moved by
    // the distance panned since the build, must still lie wholly inside the covered area.
    const bool cameraFits =
        layer.built && layer.builtWorld == frame.world && layer.covered.contains(frame.viewport.translated(panned));
    if (cameraFits && lines == layer.builtLines) {
        QMatrix4x4 move;
        move.translate(float(-panned.x()), float(-panned.y()));
        if (layer.node->matrix() != move)
            layer.node->setMatrix(move);
        return;
    }

    // Only the top line grew: the software image needs only its new stretch painted.
    const bool onlyTopGrew = software && cameraFits && !lines.isEmpty() && lines.size() == layer.builtLines.size() &&
                             std::equal(lines.cbegin(), lines.cend() - 1, layer.builtLines.cbegin()) &&
                             hasGrown(layer.builtLines.constLast(), lines.constLast()) && !layer.image.isNull();
    // Starts at the last old point, not the first new one, so the new stretch joins the painted
    // line: growing from 5 points to 7 paints from index 4.
    const qsizetype grownFrom = onlyTopGrew ? layer.builtLines.constLast().points.size() - 1 : 0;
    if (!cameraFits) {
        // Panning the width of a viewport (a quarter of one for the software image, which costs
        // memory) needs no rebuild.
        const double margin = software ? std::min(frame.viewport.width(), frame.viewport.height()) / 4
                                       : std::max(frame.viewport.width(), frame.viewport.height());
        layer.builtWorld = frame.world;
        layer.builtOrigin = frame.origin;
        layer.covered = frame.viewport.adjusted(-margin, -margin, margin, margin);
    }
    // A frame whose origin works out to builtOrigin. Lines are laid out in its coordinates even
    // when the camera has since panned, because the transform set below adds the remaining offset.
    const MapFrame built(win, frame.viewport.size(), (layer.builtOrigin + frame.viewport.center()) / frame.world,
                         frame.zoom);
    const QPointF offset = frame.origin - layer.builtOrigin;
    layer.built = true;
    layer.builtLines = lines;
    QMatrix4x4 move;
    move.translate(float(-offset.x()), float(-offset.y()));
    if (layer.node->matrix() != move) // the software renderer walks the whole layer for a new one
        layer.node->setMatrix(move);

    auto clipFor = [&](const MapPolyline &line) {
        // The clip reaches beyond the covered area by twice the line width, so the blunt ends made
        // by clipping fall outside what can be shown.
        const double m = line.width * 2;
        return layer.covered.adjusted(-m, -m, m, m);
    };
    if (!software) {
        // Triangles: no image to redraw and upload.
        while (QSGNode *child = layer.node->firstChild()) {
            layer.node->removeChildNode(child);
            delete child;
        }
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (lines[l].width <= 0)
                continue;
            if (QSGGeometryNode *node = lineNode(runsOf(built, projected[l], clipFor(lines[l])), lines[l], frame.dpr))
                layer.node->appendChildNode(node);
        }
        return;
    }

    if (!onlyTopGrew) {
        layer.image = QImage();
        if (!lines.isEmpty()) {
            // The size is in device pixels, while the device pixel ratio set next lets the painter
            // keep working in logical pixels. Without lines the image stays null, which later
            // removes the node and texture.
            layer.image = QImage((layer.covered.size() * frame.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            layer.image.setDevicePixelRatio(frame.dpr);
            layer.image.fill(Qt::transparent);
        }
    }
    // What is painted: everything, or the new stretch of the growing line.
    const qsizetype first = onlyTopGrew ? lines.size() - 1 : 0;
    // Indexed like `lines`; entries before `first` stay empty because those lines are not painted
    // again.
    QList<QList<QList<QPointF>>> runs(lines.size());
    QRectF painted;
    for (qsizetype l = first; l < lines.size(); ++l) {
        if (lines[l].width <= 0)
            continue;
        runs[l] = runsOf(built, onlyTopGrew ? projected[l].mid(grownFrom) : projected[l], clipFor(lines[l]));
        // The bounding box follows the centre of the stroke, so it is widened to hold the line's
        // thickness and its smoothed edge.
        const double reach = lines[l].width + 1;
        for (const QList<QPointF> &run : std::as_const(runs[l]))
            painted |= QPolygonF(run).boundingRect().adjusted(-reach, -reach, reach, reach);
    }
    auto paint = [&](QImage &image, QPointF topLeft) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-topLeft);
        for (qsizetype l = first; l < lines.size(); ++l)
            strokeRuns(painter, lines[l], runs[l]);
    };
    // The full image is updated even when only a small piece will be uploaded, so it holds every
    // step by the time the pieces are dropped.
    if (!layer.image.isNull())
        paint(layer.image, layer.covered.topLeft());

    // The first child is the full image and the children after it are pieces. Code below relies on
    // this order.
    QSGImageNode *whole = static_cast<QSGImageNode *>(layer.node->firstChild());
    if (onlyTopGrew && whole && layer.pieces.size() < RouteLineLayer::kMaxPieces) {
        // Shown as a small image of its own over the layer: only its few pixels are drawn again.
        // The layer's image has it too, for when the pieces are folded into it.
        painted = painted.intersected(layer.covered);
        if (painted.isEmpty())
            return;
        // Rounds outwards to whole device pixels, and `box` converts the result back to logical
        // ones, so the piece is shown without resampling. At a ratio of 2, a left edge of 10.3
        // becomes pixel 20 and then 10.
        const QRect pixels = QRectF(painted.topLeft() * frame.dpr, painted.size() * frame.dpr).toAlignedRect();
        const QRectF box(QPointF(pixels.topLeft()) / frame.dpr, QSizeF(pixels.size()) / frame.dpr);
        QImage piece(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        piece.setDevicePixelRatio(frame.dpr);
        piece.fill(Qt::transparent);
        paint(piece, box.topLeft());
        auto texture = std::unique_ptr<QSGTexture>(win->createTextureFromImage(piece));
        QSGImageNode *node = win->createImageNode();
        node->setFiltering(QSGTexture::Linear);
        node->setOwnsTexture(false);
        node->setTexture(texture.get());
        node->setRect(box);
        node->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        layer.node->appendChildNode(node);
        // The node only borrows the texture, so the layer keeps it alive here until the node has
        // been deleted.
        layer.pieces.push_back(std::move(texture));
        return;
    }

    // The old textures go only once no node shows them.
    while (QSGNode *piece = whole ? whole->nextSibling() : nullptr) {
        layer.node->removeChildNode(piece);
        delete piece;
    }
    layer.pieces.clear();
    // Reached on a full repaint, or when a line grows while kMaxPieces pieces are already up. The
    // whole image is then uploaded again and replaces them.
    std::unique_ptr<QSGTexture> texture(layer.image.isNull() ? nullptr : win->createTextureFromImage(layer.image));
    if (!texture) {
        if (whole) {
            layer.node->removeChildNode(whole);
            delete whole;
        }
        layer.texture.reset();
        return;
    }
    const bool added = !whole;
    if (added) {
        whole = win->createImageNode();
        whole->setFiltering(QSGTexture::Linear);
        whole->setOwnsTexture(false);
    }
    whole->setTexture(texture.get());
    whole->setRect(layer.covered);
    whole->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
    if (added)
        layer.node->appendChildNode(whole);
    // Assigning frees the previous texture, so it comes after the node has been given the new one.
    layer.texture = std::move(texture);
}

void showOverlays(const MapFrame &frame, MapSceneRoot &root, const DevicePosition *device,
                  const QList<MapMarker> &markers)
{
    // The list stays empty when there is no device position, and showing it then removes nodes
    // left from the last update.
    QList<TileQuad> dot;
    if (device) {
        const LatLng at{device->latitude, device->longitude};
        const QPointF p = frame.toScreen(at);
        // Converts metres to logical pixels at the device's latitude: 60 m at 2 m per pixel gives
        // a radius of 30. The disc is appended first so the dot is drawn over it, and is left out
        // at 12 or less, half the dot's 24-pixel square.
        const double radius = device->accuracyMeters / WebMercator::metresPerPixel(at.latitude, frame.zoom);
        if (radius > 12)
            dot.append({QRectF(p.x() - radius, p.y() - radius, 2 * radius, 2 * radius), accuracyDisc(), {}});
        dot.append({QRectF(p.x() - 12, p.y() - 12, 24, 24), locationDot(), {}});
    }
    root.dot.show(frame.window, dot);

    QList<const MapMarker *> visible;
    for (const MapMarker &marker : markers)
        if (marker.visible && !marker.icon.isNull())
            visible.append(&marker);
    // The stable sort keeps list order among equal z-indexes, so of two such markers the later one
    // is on top. The pointers refer into `markers`, which is not changed here.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const MapMarker *a, const MapMarker *b) { return a->zIndex < b->zIndex; });
    QList<TileQuad> shown;
    for (const MapMarker *marker : std::as_const(visible)) {
        // A 96-pixel icon at a ratio of 2 takes 48 logical pixels; with the default anchor it
        // starts 24 pixels left of the point and its bottom edge touches it.
        const QSizeF size = QSizeF(marker->icon.size()) / frame.dpr;
        const QPointF p = frame.toScreen(marker->position);
        const QRectF rect(p.x() - marker->anchor.x() * size.width(), p.y() - marker->anchor.y() * size.height(),
                          size.width(), size.height());
        if (rect.intersects(frame.viewport))
            shown.append({rect, marker->icon, {}});
    }
    root.markers.show(frame.window, shown);
}

} // namespace MapScene

} // namespace corvela
