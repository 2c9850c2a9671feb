/*
 * Answers contact queries by calling the host's device channel and reading the replies. The
 * permission queries share askPermission, which turns a std::exception into denied, and the
 * rationale query turns one into false. getContacts instead lets its failures reach the caller.
 * Permission names and contact lists are wrapped in a small JSON object so that
 * FixedContactsService can parse them.
 */
#include "platform_channel/host_contacts_service.h"

#include "core/async/detached.h"
#include "core/logger.h"
#include "core/platform/fixed_contacts_service.h"
#include "platform_channel/host_device_channel.h"

namespace corvela {

namespace {

MethodChannel device()
{
    return HostDeviceChannel::channel();
}

// The permission a host names, read as a profile names it.
ContactsPermission permissionNamed(const QString &name)
{
    const Json phone{{"permission", name.toStdString()}};
    return FixedContactsService::phoneFromJson(JsonReader(phone)).permission;
}

QCoro::Task<ContactsPermission> askPermission(QString method)
{
    return HostDeviceChannel::askPermission<ContactsPermission>(std::move(method), permissionNamed);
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
        // A reply of another type, such as the text "true", counts as false and is not logged.
        co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
    co_return false;
}

void HostContactsService::openAppSettings()
{
    // The call is not awaited, so the caller learns neither its result nor when it ends.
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
        // The parser expects the contacts under a key: the reply [] is handed over as {"list":
        // []}.
        const Json phone{{"list", parseJson(answer.toString().toUtf8())}};
        co_return FixedContactsService::phoneFromJson(JsonReader(phone)).contacts;
    } catch (const JsonReadError &e) {
        // Malformed content thus fails with the same type as a reply that is not text.
        throw PlatformError(QStringLiteral("getContacts: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace corvela
