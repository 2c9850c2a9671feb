// Cost of the map's geometry helpers: the mean time of one geodesic distance over 100,000
// random pairs (anywhere on the globe, so near-antipodal ones take their share), and the time
// to decode an encoded route line of 10,000 points. Each figure is the best of several runs,
// timed on the thread's CPU clock so that other work on a shared machine does not count.
// The last line is "distance ns: D, decode10k us: P".

#include "core/geometry/geo_math.h"
#include "geo_math.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <time.h>

using namespace corvela;

namespace {

struct Pair
{
    double lat1, lng1, lat2, lng2;
};

// A wandering route of `count` points around Ho Chi Minh City.
QString routeLine(int count, std::mt19937_64 &random)
{
    std::uniform_int_distribution<int> step(-400, 400);
    QList<sandbox::LatLng> points;
    qint64 lat = 1076956, lng = 10666370;
    for (int i = 0; i < count; ++i) {
        lat += step(random);
        lng += step(random);
        points.append({lat / 1e5, lng / 1e5});
    }
    return QString::fromLatin1(sandbox::encodePolyline(points));
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template<typename F> double bestSeconds(int runs, F &&body)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const double start = threadCpuSeconds();
        body();
        best = std::min(best, threadCpuSeconds() - start);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::mt19937_64 random(20261215);

    constexpr int kPairs = 100000;
    std::uniform_real_distribution<double> lat(-90, 90), lng(-180, 180);
    std::vector<Pair> pairs(kPairs);
    for (Pair &p : pairs)
        p = {lat(random), lng(random), lat(random), lng(random)};

    volatile double sink = 0;
    const double distanceSeconds = bestSeconds(5, [&] {
        double sum = 0;
        for (const Pair &p : pairs)
            sum += GeoMath::distance(p.lat1, p.lng1, p.lat2, p.lng2);
        sink = sink + sum;
    });
    const double distanceNs = distanceSeconds / kPairs * 1e9;

    constexpr int kPoints = 10000;
    const QString line = routeLine(kPoints, random);
    qsizetype decoded = 0;
    const double decodeSeconds = bestSeconds(50, [&] {
        const auto points = GeoMath::decodePolylines(line);
        decoded = points ? points->size() : -1;
    });
    if (decoded != kPoints) {
        std::fprintf(stderr, "decoded %lld points instead of %d\n", static_cast<long long>(decoded), kPoints);
        return 1;
    }
    const double decodeUs = decodeSeconds * 1e6;

    std::printf("distance: %d random pairs, best of 5 runs: %.1f ns per pair\n", kPairs, distanceNs);
    std::printf("decode: %d points (%lld characters), best of 50 runs: %.1f us\n", kPoints,
                static_cast<long long>(line.size()), decodeUs);
    std::printf("distance ns: %.0f, decode10k us: %.0f\n", distanceNs, decodeUs);
    return 0;
}
