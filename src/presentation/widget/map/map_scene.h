#pragma once
// The map view's scene graph, rebuilt each frame from the view's state: one function per layer,
// bottom to top (ground, tiles, names, route lines, the device dot, markers). The
// root node keeps the textures between frames.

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

class QQuickWindow;

namespace corvela {

class MapTileProvider;

// Its textures live and die with the node tree, on the render thread.
class MapSceneRoot : public QSGNode
{
public:
    // Texture of an image, uploaded once while the image is in use.
    QSGTexture *texture(QQuickWindow *window, const QImage &image);
    // Frees the textures that the last frame did not use.
    void endFrame();
    // The software renderer's rasterised route lines (a null image: none).
    void setLineLayer(QQuickWindow *window, const QImage &image);
    QSGTexture *lineLayer() const { return m_lineTexture.get(); }

private:
    std::unordered_map<qint64, std::unique_ptr<QSGTexture>> m_textures;
    std::unordered_set<qint64> m_used;
    std::unique_ptr<QSGTexture> m_lineTexture;
};

// A raster tile placed in the viewport: the part `source` of `image` fills `rect`.
struct TileQuad
{
    QRectF rect;
    QImage image;
    QRectF source;
};

// One frame: where the camera looks and where the layers add their nodes.
struct MapFrame
{
    MapFrame(QQuickWindow *window, MapSceneRoot *root, QSizeF size, QPointF center, double zoom);

    // Screen point of a position, on the world copy nearest the camera.
    QPointF toScreen(const LatLng &position) const;
    void addRect(const QRectF &rect, const QColor &color) const;
    void addImage(QSGTexture *texture, const QRectF &rect, const QRectF &source = {}) const;

    QQuickWindow *window;
    MapSceneRoot *root;
    QRectF viewport; // logical pixels
    double dpr;
    QPointF center; // camera, world coordinates
    double zoom;
    double world;   // world size in logical pixels at this zoom
    QPointF origin; // world pixel at the viewport's top left
};

namespace MapScene {

// The tiles covering a viewport of `size` around the camera; a tile still loading is stood in
// for by a cached coarser one, scaled up. Chosen (and fetched or drawn) on the GUI thread.
QList<TileQuad> chooseTiles(MapTileProvider &tiles, QPointF center, double zoom, QSizeF size);

// The land colour under everything.
void addGround(const MapFrame &frame, const MapStyle &style);
void addTiles(const MapFrame &frame, const QList<TileQuad> &tiles);
// The stand-in city's names, placed for this frame.
void addLabels(const MapFrame &frame, const QList<StandInCity::Label> &labels);
// `projected` holds each line's points in world coordinates. The software renderer draws no
// custom geometry: there the lines go into one layer image, redrawn only when `linesDirty`
// (which this clears).
void addRouteLines(const MapFrame &frame, const QList<MapPolyline> &lines, const QList<QList<QPointF>> &projected,
                   bool &linesDirty);
// The device-location dot, with its accuracy disc when that is larger than the dot.
void addDeviceDot(const MapFrame &frame, const DevicePosition &position);
// Visible markers, lowest z-index first, each image at its pixel size on the screen.
void addMarkers(const MapFrame &frame, const QList<MapMarker> &markers);

} // namespace MapScene

} // namespace corvela
