#include "platform_channel/host_contacts_service.h"

#include "core/async/detached.h"
#include "core/platform/fixed_contacts_service.h"
#include "platform_channel/method_channel.h"
#include "utils/logger.h"

#include "corvela/ride_module.h"

namespace corvela {

namespace {

MethodChannel device()
{
    return MethodChannel(QStringLiteral(CORVELA_CHANNEL_DEVICE));
}

// The permission a host names, read as a profile names it.
ContactsPermission permissionNamed(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QString)
        throw PlatformError(
            QStringLiteral("expected a permission name, got %1").arg(QLatin1String(jsonKindName(answer))));
    const Json phone{{"permission", answer.toString().toStdString()}};
    return FixedContactsService::phoneFromJson(JsonReader(phone)).permission;
}

QCoro::Task<ContactsPermission> askPermission(QString method)
{
    try {
        auto asking = device().invokeMethod(method);
        const QVariant answer = co_await asking;
        co_return permissionNamed(answer);
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), method + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    co_return ContactsPermission::denied;
}

} // namespace

QCoro::Task<ContactsPermission> HostContactsService::permissionStatus()
{
    auto asking = askPermission(QStringLiteral("checkContactsPermission"));
    co_return co_await asking;
}

QCoro::Task<ContactsPermission> HostContactsService::requestPermission()
{
    auto asking = askPermission(QStringLiteral("requestContactsPermission"));
    co_return co_await asking;
}

QCoro::Task<bool> HostContactsService::shouldShowRequestRationale()
{
    try {
        auto asking = device().invokeMethod(QStringLiteral("shouldShowContactsRationale"));
        const QVariant answer = co_await asking;
        co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
    co_return false;
}

void HostContactsService::openAppSettings()
{
    startDetached(device().invokeMethod(QStringLiteral("openAppSettings")));
}

QCoro::Task<QList<DeviceContact>> HostContactsService::getContacts()
{
    auto asking = device().invokeMethod(QStringLiteral("getContacts"));
    const QVariant answer = co_await asking;
    if (answer.typeId() != QMetaType::QString)
        throw PlatformError(
            QStringLiteral("getContacts: expected a text answer, got %1").arg(QLatin1String(jsonKindName(answer))));
    try {
        const Json phone{{"list", parseJson(answer.toString().toUtf8())}};
        co_return FixedContactsService::phoneFromJson(JsonReader(phone)).contacts;
    } catch (const JsonReadError &e) {
        throw PlatformError(QStringLiteral("getContacts: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace corvela
