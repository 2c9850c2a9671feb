#pragma once
// The phone's contacts as a native host answers them on "channelDevice":
//   "checkContactsPermission", "requestContactsPermission": answer a text, "denied",
//       "permanentlyDenied" or "granted";
//   "shouldShowContactsRationale": answer a boolean;
//   "openAppSettings": no answer used;
//   "getContacts": answer the JSON text of a list of {"name": text or null, "phones": [text]}.
// A failed or malformed permission answer counts as "denied" (logged).

#include "core/platform/contacts_service.h"

namespace corvela {

class HostContactsService : public ContactsService
{
public:
    QCoro::Task<ContactsPermission> permissionStatus() override;
    QCoro::Task<ContactsPermission> requestPermission() override;
    QCoro::Task<bool> shouldShowRequestRationale() override;
    void openAppSettings() override;
    QCoro::Task<QList<DeviceContact>> getContacts() override;
};

} // namespace corvela
