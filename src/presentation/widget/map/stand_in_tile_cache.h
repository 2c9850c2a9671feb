#pragma once
// The stand-in city's tiles and names for every map view of the application, painted on worker
// threads so that the GUI thread never waits for one, and kept between screens (a booking screen
// opened again finds its ground painted). Bounded, as the disk cache of served tiles is; one per
// application, destroyed with it.

#include "presentation/widget/map/map_style.h"
#include "presentation/widget/map/map_tile_provider.h"
#include "presentation/widget/map/stand_in_city.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <utility>

namespace corvela {

class StandInTileCache : public QObject
{
    Q_OBJECT
public:
    // KiB: two screenfuls at pixel ratio 3 (a tile is then 2.25 MiB).
    static constexpr qsizetype kCostLimit = 48 * 1024;
    // KiB: a few hundred names at pixel ratio 3.
    static constexpr qsizetype kLabelCostLimit = 8 * 1024;

    // The application's cache; needs the application object.
    static StandInTileCache &shared();

    explicit StandInTileCache(QObject *parent = nullptr);
    ~StandInTileCache() override;

    // The tile when painted; otherwise starts painting it (once) and returns a null image.
    QImage tile(const MapStyle &style, double ratio, int zoom, int x, int y);
    // The tile only when painted; never paints.
    QImage cachedTile(const MapStyle &style, double ratio, int zoom, int x, int y) const;
    // A name's image (see StandInCity::labels) when painted; otherwise starts painting it (once)
    // and returns a null image.
    QImage label(const MapStyle &style, double ratio, int kind, const QString &text, int degrees);
    // Nothing is being painted.
    bool isIdle() const { return m_painting.isEmpty() && m_paintingLabels.isEmpty(); }

Q_SIGNALS:
    // A tile or name asked for is painted: views showing the style and ratio should draw again.
    void tileReady();

private:
    // A style and pixel ratio: tiles of one look the same to every view.
    qsizetype lookOf(const MapStyle &style, double ratio) const;
    static quint64 key(qsizetype look, int zoom, int x, int y);

    QList<std::pair<MapStyle, double>> m_looks;
    QCache<quint64, QImage> m_tiles{kCostLimit};
    QSet<quint64> m_painting;
    QCache<QString, QImage> m_labels{kLabelCostLimit};
    QSet<QString> m_paintingLabels;
    QThreadPool m_painters;
};

} // namespace corvela

namespace corvela {

// One view's stand-in city (its style and pixel ratio) as a tile provider over the shared cache.
class StandInTiles : public MapTileProvider
{
public:
    StandInTiles(const StandInCity &city, StandInTileCache &cache)
        : m_city(city)
        , m_cache(cache)
    {}

    QImage tile(int zoom, int x, int y) override
    {
        return m_cache.tile(m_city.style(), m_city.pixelRatio(), zoom, x, y);
    }
    QImage cachedTile(int zoom, int x, int y) const override
    {
        return m_cache.cachedTile(m_city.style(), m_city.pixelRatio(), zoom, x, y);
    }
    QImage label(int kind, const QString &text, int degrees)
    {
        return m_cache.label(m_city.style(), m_city.pixelRatio(), kind, text, degrees);
    }
    int tileZoom(double zoom) const override { return m_city.tileZoom(zoom); }
    int maxZoom() const override { return m_city.maxZoom(); }

private:
    const StandInCity &m_city;
    StandInTileCache &m_cache;
};

} // namespace corvela
