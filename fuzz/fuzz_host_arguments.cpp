// The host's arguments as the module reads them: the first byte picks "quickBooking" (a JSON
// list of locations) or the create-order request (the "createOrderDeeplink" answer); the rest
// is the JSON text. What cannot be read must end in a JsonReadError.

#include "native_channel/native_channel.h"
#include "platform_channel/platform_channel.h"

using namespace corvela;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        if (data[0] % 2 == 0)
            NativeChannel::readQuickBooking(QString::fromUtf8(text));
        else
            PlatformChannel::readCreateOrderRequest(parseJson(text));
    } catch (const JsonReadError &) {
    }
    return 0;
}
