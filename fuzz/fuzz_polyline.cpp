// Route line decoding: any text gives points inside the valid ranges or nothing.

#include "core/geometry/geo_math.h"

#include <cmath>
#include <cstdlib>

using namespace corvela;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QList<LatLng>> points = GeoMath::decodePolylines(text)) {
        for (const LatLng &p : *points) {
            if (!(p.latitude >= -90 && p.latitude <= 90 && p.longitude >= -180 && p.longitude < 180))
                std::abort();
        }
    }
    return 0;
}
