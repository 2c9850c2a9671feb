/*
 * Collects a passenger's name and phone number and closes with them as the result. Typing a name
 * filters the loaded contacts into suggestions, and choosing one fills both fields. A new number
 * goes through setPhone, which stores it and starts an asynchronous check; bindings turn the text
 * and the verdict into the error message and the confirm state. A coroutine settles the permission
 * before it reads the contacts, then rebuilds the suggestions.
 */
#include "presentation/view/screen_for_orther_booking/screen_for_other_booking.h"

#include "core/async/detached.h"
#include "presentation/widget/filtering_text_input_formatter.h"
#include "utils/number_utils.h"

#include <QRegularExpression>

namespace corvela {

ScreenForOtherBooking::ScreenForOtherBooking(ScreenContext context, std::shared_ptr<ContactsService> contacts,
                                             std::optional<ForOtherBookingInfo> passenger)
    : m_context(std::move(context))
    , m_contacts(std::move(contacts))
    , m_argument(std::move(passenger))
{
    // Both bindings run again whenever a property they read changes, so no method has to update
    // them. A name of only spaces does not count.
    m_canConfirm.setBinding(
        [this] { return !m_name.value().trimmed().isEmpty() && !m_phone.value().isEmpty() && m_phoneValid.value(); });
    m_phoneError.setBinding([this] {
        return !m_phone.value().isEmpty() && !m_phoneValid.value()
                   ? m_context.tr(QStringLiteral("invalid_phone_number"))
                   : QString();
    });
}

QUrl ScreenForOtherBooking::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_for_orther_booking/ScreenForOtherBooking.qml"));
}

void ScreenForOtherBooking::start()
{
    if (m_argument) {
        // Assigned directly rather than through editName, so a prefilled name opens no
        // suggestions, even when the contacts arrive later.
        m_name = m_argument->name;
        setPhone(m_argument->phone);
    }
    startDetached(getContacts());
}

void ScreenForOtherBooking::editName(const QString &text)
{
    m_name = text.left(nameMaxLength);
    m_suggesting = true;
    updateSuggestions();
}

void ScreenForOtherBooking::editPhone(const QString &text)
{
    static const QRegularExpression allowed(phoneCharacters());
    // Filtering comes before the cut, so dropped characters do not use up the limit: "+12 34-5"
    // becomes "+12345".
    const QString phone = FilteringTextInputFormatter::filter(text, allowed).left(phoneMaxLength);
    // A rejected key leaves the number as it was: nothing to check again.
    if (phone == m_phone.value())
        return;
    setPhone(phone);
}

void ScreenForOtherBooking::setPhone(const QString &phone)
{
    m_phone = phone;
    startDetached(validPhone(phone));
}

QCoro::Task<> ScreenForOtherBooking::validPhone(QString phone)
{
    OwnerGuard self(this);
    // Checks are never cancelled: whichever answer arrives last is the one that stands.
    auto check = NumberUtils::validPhoneNumber(std::move(phone));
    const bool valid = co_await check;
    if (!self)
        co_return;
    m_phoneValid = valid;
}

void ScreenForOtherBooking::updateSuggestions()
{
    // Stays empty when m_suggesting is off or nothing is typed, so the reset below clears the
    // list. Matching ignores case and position: "an" finds both "Anna" and "Dan".
    QList<DeviceContact> matches;
    const QString typed = m_name.value().toLower();
    if (m_suggesting && !typed.isEmpty())
        for (const DeviceContact &contact : m_loadedContacts)
            if (!contact.displayName.isEmpty() && contact.displayName.toLower().contains(typed))
                matches.append(contact);
    m_suggestions.reset(std::move(matches));
}

void ScreenForOtherBooking::submitName()
{
    if (m_suggestions.count() > 0)
        chooseSuggestion(0);
}

void ScreenForOtherBooking::chooseSuggestion(int row)
{
    if (!m_suggestions.isValidRow(row))
        return;
    // Copied because updateSuggestions below empties the model this row comes from.
    const DeviceContact contact = m_suggestions.at(row);
    // Must be off before updateSuggestions, or the chosen name would match its own contact and
    // keep the list open.
    m_suggesting = false;
    m_name = contact.displayName.left(nameMaxLength);
    updateSuggestions();
    setPhone(contact.phones.value(0).remove(QLatin1Char(' ')));
}

void ScreenForOtherBooking::tapContactIcon()
{
    startDetached(getContacts());
}

QCoro::Task<> ScreenForOtherBooking::getContacts()
{
    // Contacts once read are kept and later calls return here; while the list is empty, a tap on
    // the icon tries again.
    if (!m_loadedContacts.isEmpty() || !m_contacts)
        co_return;
    OwnerGuard self(this);
    // The local copy keeps the service alive across the waits, even if the screen goes away
    // meanwhile.
    const std::shared_ptr<ContactsService> contacts = m_contacts;

    auto status = contacts->permissionStatus();
    ContactsPermission permission = co_await status;
    if (!self)
        co_return;
    if (permission != ContactsPermission::granted) {
        // A permanent denial goes straight to the dialog that leads to the settings, without a new
        // request.
        bool explainFirst = permission == ContactsPermission::permanentlyDenied;
        if (!explainFirst) {
            auto rationale = contacts->shouldShowRequestRationale();
            explainFirst = co_await rationale;
            if (!self)
                co_return;
        }
        if (explainFirst) {
            showPermissionDialog();
            co_return;
        }
        auto request = contacts->requestPermission();
        permission = co_await request;
        if (!self)
            co_return;
        if (permission != ContactsPermission::granted) {
            showPermissionDialog();
            co_return;
        }
    }

    auto reading = contacts->getContacts();
    const QList<DeviceContact> all = co_await reading;
    if (!self)
        co_return;
    QList<DeviceContact> reachable;
    for (const DeviceContact &contact : all)
        if (!contact.phones.isEmpty())
            reachable.append(contact);
    m_loadedContacts = reachable;
    m_contactsLoaded = !m_loadedContacts.isEmpty();
    updateSuggestions();
}

void ScreenForOtherBooking::showPermissionDialog()
{
    DialogUtils::PrimaryDialogOptions options;
    options.headerImage = QStringLiteral("res/image/bg_access_contact.png");
    options.title = m_context.tr(QStringLiteral("access_contacts"));
    options.negativeTitle = m_context.tr(QStringLiteral("do_not_allow"));
    m_context.showPrimaryDialog(
        m_context.tr(QStringLiteral("access_contacts_desc")),
        [contacts = m_contacts] {
            if (contacts)
                contacts->openAppSettings();
        },
        m_context.tr(QStringLiteral("allow")), std::move(options));
}

void ScreenForOtherBooking::confirm()
{
    // An entry that cannot be confirmed still closes the screen, but without a result.
    if (!m_canConfirm) {
        m_context.close();
        return;
    }
    m_context.close(QVariant::fromValue(ForOtherBookingInfo(m_name, m_phone)));
}

void ScreenForOtherBooking::back()
{
    m_context.close();
}

} // namespace corvela
