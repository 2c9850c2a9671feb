#pragma once
// The ground drawn when no tile server is set: an invented city laid around the development
// back end's places in Ho Chi Minh City and Da Nang (named main roads, rivers and canals, the sea,
// parks, district names) over a street grid of avenues and side streets that covers the whole
// world. Tiles are pictures of fixed world squares, so the same camera always shows the same map;
// names are placed per frame at a constant size, above the tiles and under the route and markers.

#include "presentation/widget/map/map_style.h"
#include "presentation/widget/map/map_tile_provider.h"

#include <QCache>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace corvela {

class StandInCity : public MapTileProvider
{
public:
    static constexpr int kMaxZoom = 22;

    // A name placed in the viewport: `image` (at the pixel ratio) fills `rect` (logical pixels).
    struct Label
    {
        QImage image;
        QRectF rect;
    };

    // Colours change the whole picture: drawn tiles are dropped.
    void setStyle(const MapStyle &style);
    void setPixelRatio(double ratio);

    // Paints one tile; touches nothing shared, so any thread may call it.
    static QImage paintTile(const MapStyle &style, double ratio, int zoom, int x, int y);

    QImage tile(int zoom, int x, int y) override;
    QImage cachedTile(int zoom, int x, int y) const override;
    // The nearest level: drawn lines keep close to their widths at every zoom.
    int tileZoom(double zoom) const override { return std::clamp(int(std::lround(zoom)), 0, kMaxZoom); }
    int maxZoom() const override { return kMaxZoom; }
    const MapStyle &style() const { return m_style; }
    double pixelRatio() const { return m_ratio; }

    // A name's image by its kind, text and angle; a null image leaves the name out.
    using LabelImages = std::function<QImage(int kind, const QString &text, int degrees)>;

    // Paints one name's image; touches nothing shared, so any thread may call it.
    static QImage paintLabel(const MapStyle &style, double ratio, int kind, const QString &text, int degrees);

    // The names to show for a camera (`center` in world coordinates), most important first, none
    // overlapping another; their images painted here, or taken from `images` (names whose image
    // is not ready yet are left out).
    QList<Label> labels(QPointF center, double zoom, QSizeF viewport);
    QList<Label> labels(QPointF center, double zoom, QSizeF viewport, const LabelImages &images) const;

private:
    QImage labelImage(int kind, const QString &text, int degrees);

    MapStyle m_style;
    double m_ratio = 1;
    QCache<quint64, QImage> m_tiles{24 * 1024}; // KiB: a screenful at the nearest levels
    QCache<QString, QImage> m_labels{400};
};

} // namespace corvela
