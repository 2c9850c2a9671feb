// The C interface of include/corvela/ride_module.h.

#include "corvela/ride_module.h"

#include "core/async/detached.h"
#include "injector/injector.h"
#include "main.h"
#include "platform_channel/method_codec.h"
#include "platform_channel/module_host.h"
#include "platform_channel/native_host_connection.h"
#include "presentation/app_theme.h"
#include "presentation/quick_root_view.h"

#include <QCoreApplication>

struct corvela_module
{
    std::shared_ptr<corvela::NativeHostConnection> connection;
    std::shared_ptr<corvela::RootView> rootView;
};

extern "C" {

corvela_module *corvela_module_create(const corvela_host_callbacks *callbacks)
{
    if (!callbacks || !callbacks->invoke_method || !callbacks->close_module || !QCoreApplication::instance())
        return nullptr;
    return new corvela_module{std::make_shared<corvela::NativeHostConnection>(*callbacks),
                              std::make_shared<corvela::QuickRootView>(corvela::injector())};
}

int32_t corvela_module_start(corvela_module *module)
{
    if (!module)
        return CORVELA_ERR_INVALID_ARGUMENT;
    corvela::ModuleHost::attach(module->connection, module->rootView);
    corvela::startDetached(corvela::main());
    return CORVELA_OK;
}

int32_t corvela_module_set_text_scale(corvela_module *module, double scale)
{
    if (!module || !corvela::AppTheme::setTextScale(scale))
        return CORVELA_ERR_INVALID_ARGUMENT;
    return CORVELA_OK;
}

void corvela_module_destroy(corvela_module *module)
{
    if (!module)
        return;
    if (corvela::ModuleHost::connection() == module->connection)
        corvela::ModuleHost::attach(nullptr);
    delete module;
}

int32_t corvela_module_call(corvela_module *module, const char *method, const uint8_t *arguments, size_t arguments_size,
                            corvela_reply_fn reply, void *reply_context)
{
    if (!module || !method || (!arguments && arguments_size > 0) || !reply)
        return CORVELA_ERR_INVALID_ARGUMENT;
    const QByteArrayView bytes(reinterpret_cast<const char *>(arguments), qsizetype(arguments_size));
    return module->connection->callFromHost(QString::fromUtf8(method), bytes, reply, reply_context);
}

int32_t corvela_check_encoding(const uint8_t *data, size_t size)
{
    if (!data && size > 0)
        return CORVELA_ERR_INVALID_ARGUMENT;
    try {
        corvela::decodeMethodValue(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        return CORVELA_OK;
    } catch (const corvela::MethodCodecError &e) {
        return e.code();
    }
}

} // extern "C"
