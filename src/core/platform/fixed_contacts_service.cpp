/*
 * Answers contacts questions from a Phone held in memory, built directly or parsed from a JSON
 * profile. Its permission is the shared state: requestPermission may change it, and getContacts
 * and the rationale answer depend on it. Counters record requests, settings openings and
 * successful reads.
 */
#include "core/platform/fixed_contacts_service.h"

#include "core/error.h"

namespace corvela {

namespace {
ContactsPermission permissionFromJson(const JsonReader &json)
{
    const QString name = json.asText();
    if (name == QLatin1String("denied"))
        return ContactsPermission::denied;
    if (name == QLatin1String("permanentlyDenied"))
        return ContactsPermission::permanentlyDenied;
    if (name == QLatin1String("granted"))
        return ContactsPermission::granted;
    throw JsonReadError(QStringLiteral("%1: unknown contacts permission \"%2\"").arg(json.path(), name).toStdString());
}
} // namespace

FixedContactsService::FixedContactsService()
    : FixedContactsService(Phone{})
{}

FixedContactsService::FixedContactsService(Phone phone)
    : m_phone(std::move(phone))
{}

FixedContactsService::Phone FixedContactsService::phoneFromJson(const JsonReader &json)
{
    json.requireObject();
    Phone phone;
    // Absent keys keep the Phone defaults, so an empty object describes a phone with the
    // permission granted and no contacts.
    if (const auto permission = json.optAt("permission"))
        phone.permission = permissionFromJson(*permission);
    if (const auto answer = json.optAt("answer_when_asked"))
        phone.answerWhenAsked = permissionFromJson(*answer);
    phone.showRationale = json.optBoolean("show_rationale").value_or(false);
    if (const auto contacts = json.optList("list", [](const JsonReader &c) {
            // A contact without a name or phones is kept, with an empty string or an empty list in
            // their place.
            return DeviceContact{c.optText("name").value_or(QString()), c.optList("phones", [](const JsonReader &p) {
                                                                             return p.asText();
                                                                         }).value_or(QList<QString>())};
        }))
        phone.contacts = *contacts;
    return phone;
}

QCoro::Task<ContactsPermission> FixedContactsService::permissionStatus()
{
    co_return m_phone.permission;
}

QCoro::Task<ContactsPermission> FixedContactsService::requestPermission()
{
    // With answerWhenAsked granted, the first call counts one request and a second returns granted
    // without counting. An answer of denied leaves the question open, so the next call counts
    // again.
    if (m_phone.permission == ContactsPermission::denied) {
        ++m_permissionRequests;
        m_phone.permission = m_phone.answerWhenAsked;
    }
    co_return m_phone.permission;
}

QCoro::Task<bool> FixedContactsService::shouldShowRequestRationale()
{
    // The rationale applies only while asking is still possible; a granted or permanentlyDenied
    // phone answers false.
    co_return m_phone.showRationale &&m_phone.permission == ContactsPermission::denied;
}

void FixedContactsService::openAppSettings()
{
    ++m_settingsOpened;
}

QCoro::Task<QList<DeviceContact>> FixedContactsService::getContacts()
{
    if (m_phone.permission != ContactsPermission::granted)
        throw PlatformError(QStringLiteral("no contacts permission"));
    // Counted after the permission check, so refused reads leave the counter alone.
    ++m_contactReads;
    co_return m_phone.contacts;
}

} // namespace corvela
