#pragma once
// The phone's contacts and the contacts permission, provided by the host side (the development
// host and tests answer from their own data).

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvela {

enum class ContactsPermission {
    denied,            // not decided yet: asking is allowed
    permanentlyDenied, // only the system settings page can grant it now
    granted,
};

struct DeviceContact
{
    QString displayName;
    QStringList phones;
    bool operator==(const DeviceContact &) const = default;
};

class ContactsService
{
public:
    virtual ~ContactsService() = default;

    virtual QCoro::Task<ContactsPermission> permissionStatus() = 0;
    virtual QCoro::Task<ContactsPermission> requestPermission() = 0;
    // Whether the platform wants an explanation shown before asking again.
    virtual QCoro::Task<bool> shouldShowRequestRationale() = 0;
    // Opens the module's page in the system settings.
    virtual void openAppSettings() = 0;
    // Every contact with its phone numbers. Throws PlatformError without the permission.
    virtual QCoro::Task<QList<DeviceContact>> getContacts() = 0;
};

} // namespace corvela
