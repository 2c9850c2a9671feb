#pragma once
// The map view's scene graph: one layer per kind of content, bottom to top (ground, tiles,
// names, route lines, the device dot, markers). The nodes are kept between frames and a layer is
// updated only when what it shows has changed; the route lines are built once for a stretch of
// panning and moved with a transform.

#include "presentation/widget/map/map_marker.h"
#include "presentation/widget/map/map_polyline.h"
#include "presentation/widget/map/map_style.h"
#include "presentation/widget/map/stand_in_city.h"

#include "core/platform/location_service.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSGNode>
#include <QSGTexture>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QQuickWindow;
class QSGRectangleNode;
class QSGTransformNode;

namespace corvela {

class MapTileProvider;

// An image placed in the viewport: the part `source` of `image` (all of it when null) fills
// `rect` (logical pixels).
struct TileQuad
{
    QRectF rect;
    QImage image;
    QRectF source;
};

// The textures of the images one layer shows, each uploaded once while it is in use. They live
// and die with the node tree, on the render thread.
class TextureSet
{
public:
    QSGTexture *texture(QQuickWindow *window, const QImage &image);
    // Frees the textures not asked for since the last call.
    void endUpdate();

private:
    std::unordered_map<qint64, std::unique_ptr<QSGTexture>> m_textures;
    std::unordered_set<qint64> m_used;
};

// A layer of images, its nodes reused from one update to the next.
struct ImageLayer
{
    void show(QQuickWindow *window, const QList<TileQuad> &images);

    QSGNode *node = nullptr; // owned by the tree
    TextureSet textures;
};

// The route lines, built for the camera of `builtOrigin` over `covered` (logical pixels of that
// camera's viewport, which they may be panned across without a rebuild).
struct RouteLineLayer
{
    QSGTransformNode *node = nullptr; // owned by the tree
    bool built = false;
    double builtWorld = 0;
    QPointF builtOrigin;
    QRectF covered;
    QList<MapPolyline> builtLines;
    // The software renderer draws no custom geometry: there the lines are one image, and each
    // step of a growing line a small piece over it (folded into it after a while).
    static constexpr qsizetype kMaxPieces = 48;
    QImage image;
    std::unique_ptr<QSGTexture> texture;
    std::vector<std::unique_ptr<QSGTexture>> pieces;
};

class MapSceneRoot : public QSGNode
{
public:
    explicit MapSceneRoot(QQuickWindow *window);

    QSGRectangleNode *ground;
    ImageLayer tiles;
    ImageLayer labels;
    RouteLineLayer lines;
    ImageLayer dot;
    ImageLayer markers;
};

// One frame: where the camera looks.
struct MapFrame
{
    MapFrame(QQuickWindow *window, QSizeF size, QPointF center, double zoom);

    // Screen point of a position, on the world copy nearest the camera.
    QPointF toScreen(const LatLng &position) const;

    QQuickWindow *window;
    QRectF viewport; // logical pixels
    double dpr;
    QPointF center; // camera, world coordinates
    double zoom;
    double world;   // world size in logical pixels at this zoom
    QPointF origin; // world pixel at the viewport's top left
};

namespace MapScene {

// The tiles covering a viewport of `size` around the camera; a tile still loading is stood in
// for by a cached coarser one, scaled up. Chosen on the GUI thread.
QList<TileQuad> chooseTiles(MapTileProvider &tiles, QPointF center, double zoom, QSizeF size);

// The ground: the land colour, the tiles and the names over it.
void showGround(const MapFrame &frame, MapSceneRoot &root, const MapStyle &style, const QList<TileQuad> &tiles,
                const QList<StandInCity::Label> &labels);
// `projected` holds each line's points in world coordinates. Lines are built again only when
// they change, the zoom changes or the camera has panned beyond what they were built for.
void showRouteLines(const MapFrame &frame, RouteLineLayer &layer, const QList<MapPolyline> &lines,
                    const QList<QList<QPointF>> &projected);
// The device-location dot (with its accuracy disc when that is larger than the dot), if any, and
// the visible markers, lowest z-index first, each image at its pixel size on the screen.
void showOverlays(const MapFrame &frame, MapSceneRoot &root, const DevicePosition *device,
                  const QList<MapMarker> &markers);

} // namespace MapScene

} // namespace corvela
