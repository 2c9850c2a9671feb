#pragma once
// Where the map view's ground tiles come from: raster tiles from a server, or the drawn
// stand-in city when no server is set.

#include <QImage>

#include <algorithm>
#include <cmath>

namespace corvela {

class MapTileProvider
{
public:
    virtual ~MapTileProvider() = default;

    // The tile when it is at hand; may start fetching it and return a null image meanwhile.
    virtual QImage tile(int zoom, int x, int y) = 0;
    // The tile only when it is at hand; never fetches.
    virtual QImage cachedTile(int zoom, int x, int y) const = 0;
    // The tile zoom shown at a camera zoom: by default the next lower level, scaled up.
    virtual int tileZoom(double zoom) const { return std::clamp(int(std::floor(zoom)), 0, maxZoom()); }
    virtual int maxZoom() const = 0;
};

} // namespace corvela
