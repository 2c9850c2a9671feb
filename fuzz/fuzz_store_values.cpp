// The record store's value decoding: the first byte picks the record type, the rest is what a
// box row holds. Bytes that are no readable record must end in a StoreError; a record that
// decodes must encode to bytes that decode to the same record.

#include "data/datasources/local/adapters/auto_complete_properties_adapter.h"
#include "data/datasources/local/adapters/entrance_adapter.h"
#include "data/datasources/local/adapters/geometry_adapter.h"
#include "data/datasources/local/adapters/pending_order_adapter.h"
#include "data/datasources/local/adapters/route_stop_adapter.h"
#include "data/datasources/local/store/store_error.h"

#include <cstdlib>
#include <optional>

using namespace corvela;

namespace {

template<typename T> void roundTrip(QByteArrayView bytes)
{
    std::optional<T> record;
    try {
        record = decodeRecord<T>(bytes);
    } catch (const StoreError &) {
        return;
    }
    const QByteArray again = encodeRecord(*record);
    if (encodeRecord(decodeRecord<T>(again)) != again)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0:
        roundTrip<AutoCompleteProperties>(bytes);
        break;
    case 1:
        roundTrip<Geometry>(bytes);
        break;
    case 2:
        roundTrip<RouteStop>(bytes);
        break;
    case 3:
        roundTrip<PendingOrder>(bytes);
        break;
    default:
        roundTrip<Entrance>(bytes);
        break;
    }
    return 0;
}
