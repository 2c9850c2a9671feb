// The host channels' binary values and the C interface's entry points that take bytes: a buffer
// either decodes or is refused with its code, corvela_check_encoding agrees with the decoder,
// what decodes encodes back to bytes that decode alike, and corvela_module_call on a module
// refuses or answers it (its first byte picks the method).

#include "corvela/ride_module.h"
#include "platform_channel/method_codec.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

using namespace corvela;

namespace {

void invoke(void *, const char *, const char *, const uint8_t *, size_t, corvela_reply_fn reply, void *replyContext)
{
    reply(replyContext, CORVELA_ERR_NOT_IMPLEMENTED, nullptr, 0);
}
void closeModule(void *) {}
void replied(void *context, int32_t, const uint8_t *, size_t)
{
    ++*static_cast<int *>(context);
}

corvela_module *module = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static const corvela_host_callbacks callbacks{nullptr, invoke, closeModule};
    module = corvela_module_create(&callbacks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const int32_t checked = corvela_check_encoding(data, size);
    try {
        const QVariant value = decodeMethodValue(bytes);
        if (checked != CORVELA_OK)
            std::abort();
        const QByteArray again = encodeMethodValue(value);
        if (encodeMethodValue(decodeMethodValue(again)) != again)
            std::abort();
    } catch (const MethodCodecError &e) {
        if (checked != e.code())
            std::abort();
    }
    if (module && size > 0) {
        static const char *const methods[] = {"quickBooking", "noSuchMethod"};
        int replies = 0;
        const int32_t status = corvela_module_call(module, methods[data[0] % 2], data + 1, size - 1, replied, &replies);
        QCoreApplication::processEvents();
        if (status == CORVELA_OK ? replies != 1 : replies != 0)
            std::abort();
    }
    return 0;
}
