#pragma once
// A contacts facility that plays a described phone: the permission, the user's answer when
// asked, whether the platform wants an explanation first, and the address book. The development
// host builds one from its profile; tests build one to stage each case; without either the
// module starts with one that holds no contacts.

#include "core/json/json_reader.h"
#include "core/platform/contacts_service.h"

namespace corvela {

class FixedContactsService : public ContactsService
{
public:
    struct Phone
    {
        ContactsPermission permission = ContactsPermission::granted;
        ContactsPermission answerWhenAsked = ContactsPermission::granted;
        bool showRationale = false;
        QList<DeviceContact> contacts;
    };

    FixedContactsService();
    explicit FixedContactsService(Phone phone);

    // The phone described by a profile object, every key optional:
    //   {"permission": "denied" | "permanentlyDenied" | "granted", "answer_when_asked": same values,
    //    "show_rationale": bool, "list": [{"name": text or null, "phones": [text]}]}
    // Throws JsonReadError for a value of the wrong type or an unknown permission name.
    static Phone phoneFromJson(const JsonReader &json);

    QCoro::Task<ContactsPermission> permissionStatus() override;
    // Asks the user only while the permission is not decided; the answer then stands.
    QCoro::Task<ContactsPermission> requestPermission() override;
    QCoro::Task<bool> shouldShowRequestRationale() override;
    void openAppSettings() override;
    QCoro::Task<QList<DeviceContact>> getContacts() override;

    int permissionRequests() const { return m_permissionRequests; }
    int settingsOpened() const { return m_settingsOpened; }
    int contactReads() const { return m_contactReads; }

private:
    Phone m_phone;
    int m_permissionRequests = 0;
    int m_settingsOpened = 0;
    int m_contactReads = 0;
};

} // namespace corvela
