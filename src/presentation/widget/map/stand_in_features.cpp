/*
 * Builds the fixed geography of an invented city around two real places: main roads, waterways, a
 * sea, parks and place names. Positions are written in degrees and turned into world coordinates
 * while a list is built; lines and areas also get a bounding rectangle then, which a caller can
 * test before walking the points. Roads keep their corners, waterways are rounded, and parks are
 * computed from a centre and a size in metres. Each list is built on the first call of its
 * function and only read afterwards, so the functions may be called in any order.
 */
#include "presentation/widget/map/stand_in_features.h"

#include "presentation/widget/map/web_mercator.h"

#include <QPolygonF>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace corvela::StandInFeatures {

namespace {

// Latitude comes first in each pair, longitude second, both in degrees. The order of the points is
// kept, since it is the course of a line or the outline of an area.
QList<QPointF> project(std::initializer_list<LatLng> positions)
{
    QList<QPointF> points;
    for (const LatLng &p : positions)
        points.append(WebMercator::project(p));
    return points;
}

// The bounds start empty and are filled from the projected points, so they are in world
// coordinates too. They enclose the centre line only: a caller that draws with a width has to
// allow for it. A line running exactly east-west or north-south would get bounds without height or
// width, and QRectF::intersects answers false for those.
Line line(const char *name, std::initializer_list<LatLng> positions, double metres = 0)
{
    Line l{QString::fromUtf8(name), project(positions), {}, metres};
    l.bounds = QPolygonF(l.points).boundingRect();
    return l;
}

// Rounds a waterway's bends (corner cutting, three times).
QList<QPointF> smoothed(QList<QPointF> points)
{
    // Each pass replaces a segment by the points a quarter and three quarters along it: a segment
    // from 0 to 4 gives 1 and 3. Inner corners vanish, while the two end points are added
    // separately and stay exactly where they were. n points become 2n, so the Saigon River's 18
    // grow to 36, 72 and 144. The list must not be empty, because first() and last() need an
    // element.
    for (int pass = 0; pass < 3; ++pass) {
        QList<QPointF> next{points.first()};
        for (qsizetype k = 1; k < points.size(); ++k) {
            const QPointF a = points[k - 1], b = points[k];
            next.append(a * 0.75 + b * 0.25);
            next.append(a * 0.25 + b * 0.75);
        }
        next.append(points.last());
        points = std::move(next);
    }
    return points;
}

// The bounds are those of the unrounded line and are not computed again. They still hold the
// curve, since each new point lies between two old ones, though they can be slightly larger than
// it needs.
Line waterway(const char *name, std::initializer_list<LatLng> positions, double metres)
{
    Line l = line(name, positions, metres);
    l.points = smoothed(l.points);
    return l;
}

// The first point is not repeated at the end of the outline; the closing edge from last to first
// is implied.
Area area(const char *name, QList<QPointF> points)
{
    Area a{QString::fromUtf8(name), std::move(points), {}};
    // Reads a.points because `points` has been moved from by now.
    a.bounds = QPolygonF(a.points).boundingRect();
    return a;
}

// A park of about `width` by `height` metres around `centre`, one corner cut off so that it
// does not read as a city block.
Area park(const char *name, LatLng centre, double width, double height)
{
    // Half the size in degrees, to be added on both sides of the centre. A degree of longitude
    // shrinks with the cosine of the latitude, so the width is divided by it to stay true on the
    // ground. Tao Dan Park, 420 by 320 metres at latitude 10.7745, gets dLat = 160 / 111320 =
    // 0.00144 and dLng = 210 / 109358 = 0.00192.
    const double dLat = height / 2 / 111'320.0;
    const double dLng = width / 2 / (111'320.0 * std::cos(centre.latitude * std::numbers::pi / 180));
    const double lat = centre.latitude, lng = centre.longitude;
    // Clockwise from the north-west corner. The second and third points stand in for the
    // north-east corner, each stopping at 0.4 of the half side, so the cut takes 30% off both
    // edges: 126 by 96 metres for a park of 420 by 320.
    return area(name, project({{lat + dLat, lng - dLng},
                               {lat + dLat, lng + dLng * 0.4},
                               {lat + dLat * 0.4, lng + dLng},
                               {lat - dLat, lng + dLng},
                               {lat - dLat, lng - dLng}}));
}

} // namespace

// Names are no key: Dien Bien Phu, Nguyen Van Linh and Ton Duc Thang each appear in both cities as
// separate lines. The roads give no width, so their `metres` stays 0. The returned reference stays
// valid until the program's static objects are destroyed.
const QList<Line> &roads()
{
    static const QList<Line> all{
        // Ho Chi Minh City
        line("Vo Van Kiet", {{10.7695, 106.7055},
                             {10.7645, 106.6995},
                             {10.7585, 106.6895},
                             {10.7535, 106.6795},
                             {10.7495, 106.6650},
                             {10.7465, 106.6500},
                             {10.7435, 106.6300}}),
        line("Nguyen Van Linh", {{10.7280, 106.6500}, {10.7290, 106.6900}, {10.7300, 106.7200}, {10.7340, 106.7400}}),
        line("Huynh Tan Phat", {{10.7560, 106.7300}, {10.7400, 106.7320}, {10.7200, 106.7300}, {10.7000, 106.7280}}),
        line("Dien Bien Phu",
             {{10.7700, 106.6700}, {10.7790, 106.6850}, {10.7880, 106.6980}, {10.7960, 106.7120}, {10.8010, 106.7220}}),
        line("Cach Mang Thang Tam",
             {{10.7720, 106.6930}, {10.7830, 106.6810}, {10.7950, 106.6660}, {10.8050, 106.6560}, {10.8150, 106.6480}}),
        line("Hai Ba Trung", {{10.7740, 106.7060}, {10.7850, 106.6950}, {10.7920, 106.6880}}),
        line("Nguyen Trai", {{10.7710, 106.6940}, {10.7620, 106.6800}, {10.7550, 106.6680}, {10.7520, 106.6580}}),
        line("Le Loi", {{10.7727, 106.6985}, {10.7760, 106.7030}, {10.7772, 106.7048}}),
        line("Truong Chinh", {{10.8010, 106.6520}, {10.8130, 106.6380}, {10.8300, 106.6250}}),
        line("Xa Lo Ha Noi", {{10.8010, 106.7200},
                              {10.8020, 106.7350},
                              {10.8150, 106.7500},
                              {10.8350, 106.7700},
                              {10.8600, 106.7900},
                              {10.8750, 106.8050}}),
        line("Phan Dang Luu", {{10.8000, 106.6850}, {10.8040, 106.7000}, {10.8060, 106.7110}}),
        line("Xo Viet Nghe Tinh", {{10.7960, 106.7120}, {10.8100, 106.7120}, {10.8300, 106.7150}}),
        line("Quang Trung", {{10.8270, 106.6630}, {10.8380, 106.6620}, {10.8450, 106.6500}}),
        line("Hoang Van Thu", {{10.7900, 106.6860}, {10.7990, 106.6790}, {10.8000, 106.6660}, {10.8010, 106.6560}}),
        line("Ba Thang Hai", {{10.7640, 106.6900}, {10.7680, 106.6750}, {10.7700, 106.6600}, {10.7680, 106.6500}}),
        line("Ton Duc Thang", {{10.7720, 106.7060}, {10.7790, 106.7070}, {10.7860, 106.7080}}),
        line("Vo Van Ngan", {{10.8500, 106.7550}, {10.8500, 106.7700}, {10.8520, 106.7850}}),
        line("Mai Chi Tho", {{10.7760, 106.7120}, {10.7750, 106.7250}, {10.7850, 106.7500}, {10.7950, 106.7700}}),
        // Da Nang
        line("Bach Dang",
             {{16.0950, 108.2212}, {16.0800, 108.2238}, {16.0681, 108.2250}, {16.0600, 108.2258}, {16.0450, 108.2272}}),
        line("Tran Phu", {{16.0850, 108.2200}, {16.0681, 108.2215}, {16.0500, 108.2230}}),
        line("Le Duan", {{16.0690, 108.1900}, {16.0705, 108.2050}, {16.0715, 108.2230}}),
        line("Dien Bien Phu", {{16.0600, 108.1600}, {16.0630, 108.1800}, {16.0660, 108.2000}}),
        line("Nguyen Van Linh",
             {{16.0560, 108.1950}, {16.0585, 108.2100}, {16.0610, 108.2280}, {16.0620, 108.2400}, {16.0625, 108.2480}}),
        line("Vo Nguyen Giap", {{16.1050, 108.2440},
                                {16.0860, 108.2480},
                                {16.0700, 108.2475},
                                {16.0500, 108.2500},
                                {16.0300, 108.2540},
                                {16.0100, 108.2610},
                                {15.9900, 108.2700}}),
        line("Pham Van Dong", {{16.0730, 108.2300}, {16.0720, 108.2400}, {16.0715, 108.2478}}),
        line("Hung Vuong", {{16.0690, 108.2070}, {16.0685, 108.2150}, {16.0680, 108.2240}}),
        line("Ngo Quyen", {{16.1000, 108.2380}, {16.0800, 108.2340}, {16.0600, 108.2360}, {16.0400, 108.2380}}),
        line("Le Van Hien", {{16.0400, 108.2400}, {16.0200, 108.2450}, {16.0000, 108.2520}}),
        line("Ton Duc Thang", {{16.0650, 108.1750}, {16.0720, 108.1550}, {16.0800, 108.1380}}),
    };
    return all;
}

// The last argument is the width in metres. Ben Nghe Canal begins on the Saigon River's corner at
// 10.7680, 106.7070; rounding moves the river's centre line away from that corner, but by no more
// than about 87 metres, less than half its width of 300, so the two still meet. The Han River
// begins north of the shore, inside the sea's outline, which leaves no gap at its mouth.
const QList<Line> &waterways()
{
    static const QList<Line> all{
        waterway("Saigon River",
                 {{10.8800, 106.7150},
                  {10.8500, 106.7280},
                  {10.8280, 106.7200},
                  {10.8120, 106.7220},
                  {10.8000, 106.7280},
                  {10.7920, 106.7220},
                  {10.7850, 106.7120},
                  {10.7760, 106.7080},
                  {10.7680, 106.7070},
                  {10.7620, 106.7120},
                  {10.7630, 106.7240},
                  {10.7720, 106.7350},
                  {10.7850, 106.7420},
                  {10.7900, 106.7550},
                  {10.7750, 106.7680},
                  {10.7520, 106.7650},
                  {10.7350, 106.7600},
                  {10.7150, 106.7700}},
                 300),
        waterway("Ben Nghe Canal",
                 {{10.7680, 106.7070},
                  {10.7630, 106.7000},
                  {10.7570, 106.6900},
                  {10.7520, 106.6800},
                  {10.7480, 106.6650},
                  {10.7450, 106.6500},
                  {10.7420, 106.6300}},
                 60),
        waterway("Nhieu Loc Canal",
                 {{10.7920, 106.7170},
                  {10.7900, 106.7000},
                  {10.7920, 106.6880},
                  {10.7970, 106.6750},
                  {10.8000, 106.6650},
                  {10.7970, 106.6550}},
                 40),
        waterway("Han River",
                 {{16.1100, 108.2220},
                  {16.0950, 108.2250},
                  {16.0800, 108.2270},
                  {16.0681, 108.2275},
                  {16.0600, 108.2285},
                  {16.0450, 108.2300},
                  {16.0300, 108.2330},
                  {16.0150, 108.2380},
                  {16.0000, 108.2400},
                  {15.9800, 108.2420}},
                 400),
    };
    return all;
}

const QList<Area> &seas()
{
    static const QList<Area> all{
        area("East Sea", project({{15.9000, 108.4000}, {15.9000, 108.3200}, {15.9500, 108.2950}, {15.9800, 108.2780},
                                  {16.0000, 108.2680}, {16.0200, 108.2580}, {16.0400, 108.2530}, {16.0628, 108.2500},
                                  {16.0700, 108.2490}, {16.0860, 108.2500}, {16.1000, 108.2470}, {16.1100, 108.2350},
                                  {16.1050, 108.2200}, {16.0880, 108.2100}, {16.0800, 108.1900}, {16.0780, 108.1700},
                                  {16.0850, 108.1500}, {16.1000, 108.1300}, {16.1300, 108.1000}, {16.2500, 108.1000},
                                  {16.2500, 108.4000}})),
    };
    return all;
}

// The sizes are metres on the ground, east-west before north-south: APEC Park is 180 wide and 320
// tall.
const QList<Area> &parks()
{
    static const QList<Area> all{
        park("Tao Dan Park", {10.7745, 106.6924}, 420, 320),   park("Le Van Tam Park", {10.7885, 106.6945}, 300, 220),
        park("Gia Dinh Park", {10.8125, 106.6780}, 450, 380),  park("Thu Thiem Park", {10.7720, 106.7220}, 500, 400),
        park("Dam Sen Park", {10.7665, 106.6410}, 600, 450),   park("29/3 Park", {16.0630, 108.2030}, 500, 350),
        park("Bien Dong Park", {16.0710, 108.2455}, 250, 300), park("APEC Park", {16.0560, 108.2262}, 180, 320),
    };
    return all;
}

// Position is no key: Ho Chi Minh City and District 1 share the very same point, and only name and
// rank tell them apart.
const QList<Place> &places()
{
    static const QList<Place> all = [] {
        QList<Place> list;
        // Fills a Place by position, so the order of name, point and rank has to match the
        // struct's fields.
        auto add = [&list](const char *name, LatLng at, Place::Rank rank) {
            list.append({QString::fromUtf8(name), WebMercator::project(at), rank});
        };
        add("Ho Chi Minh City", {10.7769, 106.7009}, Place::City);
        add("Da Nang", {16.0544, 108.2022}, Place::City);
        add("District 1", {10.7769, 106.7009}, Place::District);
        add("District 3", {10.7843, 106.6844}, Place::District);
        add("District 4", {10.7579, 106.7013}, Place::District);
        add("District 5", {10.7540, 106.6634}, Place::District);
        add("District 7", {10.7340, 106.7215}, Place::District);
        add("District 10", {10.7730, 106.6675}, Place::District);
        add("Binh Thanh", {10.8106, 106.7091}, Place::District);
        add("Phu Nhuan", {10.7992, 106.6803}, Place::District);
        add("Tan Binh", {10.8015, 106.6526}, Place::District);
        add("Go Vap", {10.8387, 106.6654}, Place::District);
        add("Thu Duc", {10.8494, 106.7537}, Place::District);
        add("Hai Chau", {16.0678, 108.2208}, Place::District);
        add("Son Tra", {16.0863, 108.2440}, Place::District);
        add("Ngu Hanh Son", {16.0008, 108.2522}, Place::District);
        add("Thanh Khe", {16.0640, 108.1880}, Place::District);
        add("Lien Chieu", {16.0730, 108.1500}, Place::District);
        add("Cam Le", {16.0150, 108.2060}, Place::District);
        return list;
    }();
    return all;
}

} // namespace corvela::StandInFeatures
