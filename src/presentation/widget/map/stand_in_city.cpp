/*
 * Draws an invented city as map tiles and name labels. The street grid is computed from cell
 * numbers by a fixed hash, so neighbouring tiles painted at different times agree on where a
 * street crosses their shared edge; parks, seas, rivers and main roads come from StandInFeatures
 * and are painted over it. Geometry is kept in world units, where the whole map is 1 wide, and
 * scaled to pixels when drawn. Tiles and label images are cached for the current style and pixel
 * ratio, and changing either empties both caches. Label positions are worked out afresh on each
 * call, earlier names winning over later ones that would overlap them.
 */
#include "presentation/widget/map/stand_in_city.h"

#include "presentation/widget/map/stand_in_features.h"
#include "presentation/widget/map/web_mercator.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <optional>

namespace corvela {

namespace {

using namespace StandInFeatures;

// The street grid: side streets about 150 m apart, every eighth an avenue.
constexpr int kGridLevel = 18;
constexpr qint64 kAvenueEvery = 8;

// Gives the same number for the same cell and salt on every run, which keeps the city stable. Each
// use has its own salt, so that a street's shift, say, does not go along with whether a park is
// there. The arithmetic is unsigned, so overflow wraps and negative cells work too.
quint32 hash(qint64 i, qint64 j, quint64 salt)
{
    quint64 h = quint64(i) * 0x9E3779B97F4A7C15ull ^ (quint64(j) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= salt * 0xD6E8FEB86659FD93ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    // Only the low 32 bits are returned, and callers use remainders or the lowest bits of those,
    // so the high half is folded down first.
    h ^= h >> 32;
    return quint32(h);
}

// Ranges from 0 to 1 with both ends possible.
double unit(qint64 i, qint64 j, quint64 salt)
{
    return (hash(i, j, salt) & 0xFFFF) / 65535.0;
}

bool isAvenue(qint64 k)
{
    // The remainder is brought into 0 to 7 for negative numbers as well: -8 gives 0 and is an
    // avenue, -3 gives 5 and is not.
    return ((k % kAvenueEvery) + kAvenueEvery) % kAvenueEvery == 0;
}

// A crossing of the grid: side streets wander a little from cell to cell, avenues bend gently.
QPointF gridNode(qint64 i, qint64 j)
{
    double x = double(i), y = double(j);
    // An avenue's wave takes its phase from the column alone, so it stays one smooth curve; a side
    // street is shifted separately at each crossing, by at most 0.12 of a cell. An avenue shifts
    // by at most 0.35, so neighbouring columns stay at least 0.53 of a cell apart and never swap
    // places. The next line does the same for rows.
    x += isAvenue(i) ? 0.35 * std::sin(double(j) * 0.19 + (hash(i, 0, 1) % 628) / 100.0) : (unit(i, j, 2) - 0.5) * 0.24;
    y += isAvenue(j) ? 0.35 * std::sin(double(i) * 0.17 + (hash(0, j, 3) % 628) / 100.0) : (unit(i, j, 4) - 0.5) * 0.24;
    return QPointF(x, y) / std::exp2(kGridLevel);
}

// Some side streets end at a block instead of crossing it.
bool hasStreetEast(qint64 i, qint64 j)
{
    // Speaks for the piece from crossing (i, j) to (i + 1, j). About one side street piece in
    // seven is left out; avenues have no gaps.
    return isAvenue(j) || hash(i, j, 5) % 7 != 0;
}

bool hasStreetSouth(qint64 i, qint64 j)
{
    return isAvenue(i) || hash(i, j, 6) % 7 != 0;
}

bool isParkBlock(qint64 i, qint64 j)
{
    // The block is named by its top left crossing; about one in 53 is a park.
    return hash(i, j, 7) % 53 == 0;
}

// Zoomed out, only every other side street shows.
bool isCollector(qint64 k)
{
    return k % 2 == 0;
}

// Line widths in logical pixels at a tile zoom.
double sideStreetWidth(int zoom)
{
    // Grows more slowly than the map, which doubles with each zoom level: 1.2 at zoom 14, about
    // 12.7 at 18, and held at 14 from 19 on.
    return std::min(14.0, 1.2 * std::exp2(0.85 * (zoom - 14)));
}

double avenueWidth(int zoom)
{
    // Gives 2 at zoom 13; zoom 12 would give about 1.15 and is raised to 1.5, zoom 18 would give
    // 32 and is cut to 20.
    return std::clamp(2 * std::exp2(0.8 * (zoom - 13)), 1.5, 20.0);
}

double mainRoadWidth(int zoom)
{
    return std::clamp(2.5 * std::exp2(0.8 * (zoom - 13)), 1.5, 26.0);
}

// Scales about the mean of the corners. The polygon must have at least one point, since the mean
// divides by their number.
QPolygonF shrunk(const QPolygonF &polygon, double factor)
{
    QPointF centre;
    for (const QPointF &p : polygon)
        centre += p;
    centre /= double(polygon.size());
    QPolygonF out;
    for (const QPointF &p : polygon)
        out.append(centre + (p - centre) * factor);
    return out;
}

void strokeTwice(QPainter &painter, const QPainterPath &path, double width, const QColor &casing, const QColor &fill,
                 bool withCasing)
{
    if (path.isEmpty())
        return;
    // Without this the brush left from filling blocks would fill the path as well.
    painter.setBrush(Qt::NoBrush);
    if (withCasing) {
        // The casing shows 0.75 on each side. The whole path is cased before any of it is filled,
        // so at crossings the fill covers the casing and the streets open into each other.
        painter.setPen(QPen(casing, width + 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

enum LabelKind { CityLabel, DistrictLabel, WaterLabel, RoadLabel, ParkLabel };

// The point at `distance` (world units) along a line; none off its ends.
std::optional<QPointF> pointAlong(const QList<QPointF> &points, double distance)
{
    if (distance < 0)
        return std::nullopt;
    for (qsizetype k = 1; k < points.size(); ++k) {
        const QPointF d = points[k] - points[k - 1];
        const double length = std::hypot(d.x(), d.y());
        // Along (0,0), (3,0), (3,4) a distance of 5 uses up the first segment and lands 2 into the
        // second, at (3,2). Segments without length are passed over, which also avoids dividing by
        // zero.
        if (distance <= length && length > 0)
            return points[k - 1] + d * (distance / length);
        distance -= length;
    }
    return std::nullopt;
}

double lengthOf(const QList<QPointF> &points)
{
    double total = 0;
    for (qsizetype k = 1; k < points.size(); ++k)
        total += std::hypot(points[k].x() - points[k - 1].x(), points[k].y() - points[k - 1].y());
    return total;
}

} // namespace

void StandInCity::setStyle(const MapStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    // The cache keys hold neither style nor pixel ratio, so images painted with the old values
    // would otherwise still be found.
    m_tiles.clear();
    m_labels.clear();
}

void StandInCity::setPixelRatio(double ratio)
{
    // The ratio sizes the images and later divides label sizes, so zero and negative values are
    // ignored.
    if (ratio <= 0 || ratio == m_ratio)
        return;
    m_ratio = ratio;
    m_tiles.clear();
    m_labels.clear();
}

static quint64 tileKey(int zoom, int x, int y)
{
    // x and y get 24 bits each, below the zoom. Both must be from 0 to 2^24 - 1, or they would run
    // into the neighbouring field and two tiles could share a key.
    return (quint64(zoom) << 48) | (quint64(x) << 24) | quint64(y);
}

// Only looks the tile up and never paints; a null image means it is not in the cache. The returned
// copy shares its pixels and stays valid if the cache later drops its own.
QImage StandInCity::cachedTile(int zoom, int x, int y) const
{
    const QImage *image = m_tiles.object(tileKey(zoom, x, y));
    return image ? *image : QImage();
}

QImage StandInCity::tile(int zoom, int x, int y)
{
    if (const QImage *image = m_tiles.object(tileKey(zoom, x, y)))
        return *image;
    QImage image = paintTile(m_style, m_ratio, zoom, x, y);
    // The cost is in KiB, so 512 by 512 pixels at 4 bytes each count as 1024. The cache owns the
    // inserted copy and may delete it at once if it is too big to keep, which is why the local
    // image is returned.
    m_tiles.insert(tileKey(zoom, x, y), new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

// Paints from the bottom up: land, blocks and small parks, side streets, avenues, named parks,
// seas, rivers, main roads. Changing the order changes what covers what.
QImage StandInCity::paintTile(const MapStyle &style, double ratio, int zoom, int x, int y)
{
    const int pixels = int(std::ceil(WebMercator::kTileSize * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(style.land);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image size is rounded up to whole pixels, and the scale uses that rounded size so the
    // drawing reaches the image's edges. After this, coordinates are logical tile pixels.
    painter.scale(pixels / WebMercator::kTileSize, pixels / WebMercator::kTileSize);

    const double scale = WebMercator::worldSize(zoom); // world units to tile pixels
    const QPointF origin(x * WebMercator::kTileSize, y * WebMercator::kTileSize);
    auto toTile = [&](const QPointF &world) { return world * scale - origin; };
    const double margin = 60 / scale; // the widest line's reach into a neighbour tile
    // Lines just outside the tile are included, because half their width may still show in it.
    const QRectF area = QRectF(QPointF(x, y) / std::exp2(zoom), QSizeF(1, 1) / std::exp2(zoom))
                            .adjusted(-margin, -margin, margin, margin);
    const double metresPerPixel = WebMercator::metresPerPixel(WebMercator::unproject(area.center()).latitude, zoom);
    auto pathOf = [&](const QList<QPointF> &points) {
        QPainterPath path;
        for (qsizetype k = 0; k < points.size(); ++k)
            k == 0 ? path.moveTo(toTile(points[k])) : path.lineTo(toTile(points[k]));
        return path;
    };
    auto fillArea = [&](const QList<QPointF> &points, const QColor &colour) {
        QPolygonF polygon;
        for (const QPointF &p : points)
            polygon.append(toTile(p));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(polygon);
    };

    // The street grid, from zoom 12 (avenues) and 14 (side streets).
    const double cells = std::exp2(kGridLevel);
    // One more cell on each side takes in crossings that wander over the border and streets that
    // start outside and run in: a left edge at 100.4 cells starts the loop at 99.
    const qint64 i0 = qint64(std::floor(area.left() * cells)) - 1, i1 = qint64(std::ceil(area.right() * cells)) + 1;
    const qint64 j0 = qint64(std::floor(area.top() * cells)) - 1, j1 = qint64(std::ceil(area.bottom() * cells)) + 1;
    const bool sideStreets = zoom >= 14;
    if (zoom >= 12) {
        if (zoom >= 14) {
            // Blocks (from 16) and small parks, under the streets.
            for (qint64 j = j0; j < j1; ++j) {
                for (qint64 i = i0; i < i1; ++i) {
                    const bool park = style.parksVisible && isParkBlock(i, j);
                    if (!park && zoom < 16)
                        continue;
                    const QPolygonF block{toTile(gridNode(i, j)), toTile(gridNode(i + 1, j)),
                                          toTile(gridNode(i + 1, j + 1)), toTile(gridNode(i, j + 1))};
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(park ? style.park : style.land.darker(104));
                    painter.drawPolygon(shrunk(block, park ? 0.94 : 0.8));
                }
            }
        }
        QPainterPath streets, avenues;
        for (qint64 j = j0; j <= j1; ++j) {
            for (qint64 i = i0; i <= i1; ++i) {
                const bool avenueColumn = isAvenue(i), avenueRow = isAvenue(j);
                if (!sideStreets && !avenueColumn && !avenueRow)
                    continue;
                const QPointF here = toTile(gridNode(i, j));
                // At zoom 14 row 3 is left out, row 2 is drawn as a side street and row 8 as an
                // avenue; from 15 all rows are considered, and below 14 only avenues.
                const bool rowShown = zoom >= 15 || isCollector(j), columnShown = zoom >= 15 || isCollector(i);
                if ((avenueRow || (sideStreets && rowShown)) && hasStreetEast(i, j)) {
                    QPainterPath &path = avenueRow ? avenues : streets;
                    // Each piece starts its own subpath, since the one before it may be missing.
                    // Pieces that meet share the same crossing, and the round caps close the
                    // joint.
                    path.moveTo(here);
                    path.lineTo(toTile(gridNode(i + 1, j)));
                }
                if ((avenueColumn || (sideStreets && columnShown)) && hasStreetSouth(i, j)) {
                    QPainterPath &path = avenueColumn ? avenues : streets;
                    path.moveTo(here);
                    path.lineTo(toTile(gridNode(i, j + 1)));
                }
            }
        }
        // Side streets go first, so that avenues run over them without a break.
        strokeTwice(painter, streets, sideStreetWidth(zoom), style.land.darker(110), style.street, zoom >= 15);
        strokeTwice(painter, avenues, avenueWidth(zoom), style.land.darker(118), style.street, zoom >= 13);
    }
    // Named parks and the sea cover the grid streets.
    if (style.parksVisible)
        for (const Area &named : parks())
            if (named.bounds.intersects(area))
                fillArea(named.points, style.park);
    for (const Area &sea : seas())
        if (sea.bounds.intersects(area))
            fillArea(sea.points, style.water);

    // Rivers over the grid; the main roads cross them on bridges.
    for (const Line &river : waterways()) {
        if (!river.bounds.adjusted(-margin, -margin, margin, margin).intersects(area))
            continue;
        painter.setBrush(Qt::NoBrush);
        // Rivers have a real width in metres: 300 m at 10 m per pixel is 30 pixels. The lower
        // limit of 1.5 keeps narrow ones visible when zoomed out.
        painter.setPen(QPen(style.water, std::max(1.5, river.metres / metresPerPixel), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPath(pathOf(river.points));
    }
    if (zoom >= 10) {
        const double width = mainRoadWidth(zoom);
        for (const Line &road : roads())
            if (road.bounds.adjusted(-margin, -margin, margin, margin).intersects(area))
                strokeTwice(painter, pathOf(road.points), width, style.mainRoad.darker(118), style.mainRoad,
                            zoom >= 12);
    }
    return image;
}

QImage StandInCity::labelImage(int kind, const QString &text, int degrees)
{
    // The text comes last, so a separator inside a name cannot make two different labels share a
    // key.
    const QString key = QString::number(kind) + QLatin1Char('|') + QString::number(degrees) + QLatin1Char('|') + text;
    if (const QImage *cached = m_labels.object(key))
        return *cached;
    const QImage image = paintLabel(m_style, m_ratio, kind, text, degrees);
    // Inserted at the default cost of 1, so this cache is limited by the number of labels, not by
    // their size.
    m_labels.insert(key, new QImage(image));
    return image;
}

QImage StandInCity::paintLabel(const MapStyle &style, double ratio, int kind, const QString &text, int degrees)
{
    QFont font = QGuiApplication::font();
    // Road names keep this colour; the other kinds replace it below.
    QColor colour(0x5F, 0x63, 0x68);
    QColor halo = style.land.lighter(103);
    QString shown = text;
    switch (LabelKind(kind)) {
    case CityLabel:
        font.setPixelSize(16);
        font.setWeight(QFont::Bold);
        colour = QColor(0x3C, 0x40, 0x43);
        break;
    case DistrictLabel:
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        font.setLetterSpacing(QFont::PercentageSpacing, 112);
        colour = QColor(0x7A, 0x7F, 0x87);
        shown = text.toUpper();
        break;
    case WaterLabel:
        font.setPixelSize(12);
        font.setItalic(true);
        colour = style.water.darker(190);
        halo = style.water.lighter(108);
        break;
    case RoadLabel:
        font.setPixelSize(12);
        font.setWeight(QFont::Medium);
        break;
    case ParkLabel:
        font.setPixelSize(11);
        font.setWeight(QFont::Medium);
        colour = style.park.darker(210);
        break;
    }
    QPainterPath path;
    path.addText(0, 0, font, shown);
    // Centred on the origin first, so that the rotation turns the text about its own middle.
    path.translate(-path.boundingRect().center());
    QTransform turn;
    turn.rotate(degrees);
    path = turn.map(path);
    const double haloWidth = 3;
    // The halo reaches 1.5 past the letters, half its pen width, so this leaves as much again to
    // spare.
    const QRectF box = path.boundingRect().adjusted(-haloWidth, -haloWidth, haloWidth, haloWidth);
    // Centred on the anchor, so the image's middle is the label's.
    const QSizeF half(std::max(-box.left(), box.right()), std::max(-box.top(), box.bottom()));
    // The extra pixel each way makes up for toSize rounding to the nearest, which could otherwise
    // cut off part of the last one.
    QImage image((QSizeF(2 * half.width(), 2 * half.height()) * ratio).toSize() + QSize(1, 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // Scoped so that the painter has finished with the image before it is returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.translate(half.width(), half.height());
        // The stroke lies half inside the letters, and the fill then covers that half.
        painter.strokePath(path, QPen(halo, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, colour);
    }
    return image;
}

QList<StandInCity::Label> StandInCity::labels(QPointF center, double zoom, QSizeF viewport)
{
    return labels(center, zoom, viewport,
                  [this](int kind, const QString &text, int degrees) { return labelImage(kind, text, degrees); });
}

// `images` supplies the picture for each label and may return a null one, which leaves that label
// out of this call. Pictures must be painted at the current pixel ratio, as their logical size is
// worked out with it.
QList<StandInCity::Label> StandInCity::labels(QPointF center, double zoom, QSizeF viewport,
                                              const LabelImages &images) const
{
    QList<Label> placed;
    const double world = WebMercator::worldSize(zoom);
    const QPointF origin = center * world - QPointF(viewport.width() / 2, viewport.height() / 2);
    const QRectF screen(QPointF(0, 0), viewport);
    const QRectF visibleWorld(origin / world, viewport / world);
    auto toScreen = [&](const QPointF &w) { return w * world - origin; };

    auto place = [&](LabelKind kind, const QString &text, const QPointF &at, double degrees) {
        // Only the anchor has to be on screen; the text itself may run over the edge.
        if (!screen.contains(at))
            return;
        // Whole degrees let names at nearly the same angle share one cached image.
        const QImage image = images(kind, text, int(std::lround(degrees)));
        if (image.isNull())
            return;
        const QSizeF size = QSizeF(image.size()) / m_ratio;
        const QRectF rect(at - QPointF(size.width() / 2, size.height() / 2), size);
        // Only the text's own box counts against the others, not the transparent corners.
        const QRectF core = rect.adjusted(4, 4, -4, -4);
        for (const Label &other : std::as_const(placed))
            if (other.rect.adjusted(4, 4, -4, -4).intersects(core))
                return;
        placed.append({image, rect});
    };

    // Names along lines, spaced evenly along them in the world, so panning does not move them.
    auto alongLines = [&](LabelKind kind, const QList<Line> &lines, double spacingPixels) {
        // Spacing follows the nearest whole zoom, so names keep their places in the world while
        // zooming and are only spaced anew when the rounded zoom changes.
        const double spacing = spacingPixels / WebMercator::worldSize(std::round(zoom));
        QFont font = QGuiApplication::font();
        font.setPixelSize(12);
        const QFontMetricsF metrics(font);
        for (const Line &line : lines) {
            if (!line.bounds.intersects(visibleWorld))
                continue;
            const double length = lengthOf(line.points);
            // Starts so that one name falls on the middle of the line: a length of 1000 with a
            // spacing of 300 gives 200, 500 and 800.
            for (double at = std::fmod(length / 2, spacing); at < length; at += spacing) {
                // A name follows a stretch of the line as long as itself, and only a nearly
                // straight one: on a bend it would hang off the line.
                const double half = metrics.horizontalAdvance(line.name) * 0.6 / world;
                const auto from = pointAlong(line.points, at - half);
                const auto to = pointAlong(line.points, at + half);
                if (!from || !to)
                    continue;
                const QPointF chord = *to - *from;
                // For text 100 pixels wide the stretch is 120 along the line, and the name is
                // dropped when its ends are less than 114 apart in a straight line.
                if (std::hypot(chord.x(), chord.y()) < 2 * half * 0.95)
                    continue;
                const QPointF p = toScreen((*from + *to) / 2);
                if (!screen.contains(p))
                    continue;
                double degrees = std::atan2(chord.y(), chord.x()) * 180 / std::numbers::pi;
                // Turns the name round where it would read upside down: 135 becomes -45 and -90
                // becomes 90, so the angle ends above -90 and at most 90.
                if (degrees > 90)
                    degrees -= 180;
                else if (degrees <= -90)
                    degrees += 180;
                place(kind, line.name, p, degrees);
            }
        }
    };

    // Placing order is priority: what is placed first keeps its spot. City and district names
    // never compete, as one set ends at zoom 11.5 where the other begins.
    for (const Place &p : places()) {
        if (p.rank == Place::City && zoom < 11.5)
            place(CityLabel, p.name, toScreen(p.at), 0);
    }
    for (const Place &p : places()) {
        if (p.rank == Place::District && zoom >= 11.5 && zoom < 15.5)
            place(DistrictLabel, p.name, toScreen(p.at), 0);
    }
    if (zoom >= 12)
        alongLines(WaterLabel, waterways(), 700);
    if (zoom >= 13)
        alongLines(RoadLabel, roads(), 520);
    // Park names come last, so they only take room that river and road names have left.
    if (zoom >= 14.5 && m_style.parksVisible)
        for (const Area &park : parks())
            place(ParkLabel, park.name, toScreen(park.bounds.center()), 0);
    return placed;
}

} // namespace corvela
