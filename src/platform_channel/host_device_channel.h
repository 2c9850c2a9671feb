#pragma once
// The host's device channel, which answers for the phone's services (location, contacts) when the
// module runs inside a native host, and the one way a permission is asked of it.

#include "core/logger.h"
#include "platform_channel/method_channel.h"

#include "corvela/ride_module.h"

#include <QCoroTask>

namespace corvela::HostDeviceChannel {

inline MethodChannel channel()
{
    return MethodChannel(QStringLiteral(CORVELA_CHANNEL_DEVICE));
}

// Asks `method` for a permission; the host names it as a profile does, read by `fromName`. A host
// that answers anything else, or fails, is logged and counts as a refusal.
template<typename Permission, typename FromName>
QCoro::Task<Permission> askPermission(QString method, FromName fromName)
{
    try {
        auto asking = channel().invokeMethod(method);
        const QVariant answer = co_await asking;
        if (answer.typeId() != QMetaType::QString)
            throw PlatformError(
                QStringLiteral("expected a permission name, got %1").arg(QLatin1String(jsonKindName(answer))));
        co_return fromName(answer.toString());
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), method + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    co_return Permission::denied;
}

} // namespace corvela::HostDeviceChannel
