#pragma once
// The colours of the drawn ground (land, streets, main roads, parks, water), read from a style
// document: a list of rules {"featureType", "elementType", "stylers": [{"color": "#rrggbb"} or
// {"visibility": "on"|"off"}]}. Rules for features the ground does not draw are accepted and
// ignored; raster tiles are shown as served.

#include <QByteArray>
#include <QColor>

namespace corvela {

struct MapStyle
{
    QColor land{0xF2, 0xEF, 0xE9};
    QColor street{0xFF, 0xFF, 0xFF};
    QColor mainRoad{0xFD, 0xE2, 0x93};
    QColor park{0xC8, 0xE6, 0xC9};
    QColor water{0xAA, 0xD3, 0xF2};
    bool parksVisible = true;

    bool operator==(const MapStyle &) const = default;

    // Applies the document's rules over the default colours. Throws JsonReadError naming the
    // faulty entry when the document is not a valid style.
    static MapStyle fromJson(const QByteArray &document);
};

} // namespace corvela
