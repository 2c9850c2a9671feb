#pragma once
// The screen that names the person a ride is booked for: a name (typed, or picked from the
// phone's contacts through suggestions) and a phone number that the host app validates. Hands
// back a ForOtherBookingInfo on Confirm, nothing on back.

#include "core/platform/contacts_service.h"
#include "domain/entities/for_other_booking_info.h"
#include "presentation/view/screen_context.h"
#include "presentation/view/screen_for_orther_booking/contact_suggestion_list_model.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace corvela {

class ScreenForOtherBooking : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged BINDABLE bindableName FINAL)
    Q_PROPERTY(QString phone READ phone NOTIFY phoneChanged BINDABLE bindablePhone FINAL)
    Q_PROPERTY(bool phoneValid READ phoneValid NOTIFY phoneValidChanged BINDABLE bindablePhoneValid FINAL)
    Q_PROPERTY(
        bool contactsLoaded READ contactsLoaded NOTIFY contactsLoadedChanged BINDABLE bindableContactsLoaded FINAL)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY phoneErrorChanged BINDABLE bindablePhoneError FINAL)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged BINDABLE bindableCanConfirm FINAL)
    Q_PROPERTY(corvela::ContactSuggestionListModel *suggestions READ suggestions CONSTANT FINAL)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT FINAL)
    Q_PROPERTY(int phoneLimit READ phoneLimit CONSTANT FINAL)
    Q_PROPERTY(QString phoneCharacters READ phoneCharacters CONSTANT FINAL)
public:
    static constexpr int nameMaxLength = 50;
    static constexpr int phoneMaxLength = 20;
    // The characters a phone number may hold.
    static QString phoneCharacters() { return QStringLiteral("[+0-9]"); }

    ScreenForOtherBooking(ScreenContext context, std::shared_ptr<ContactsService> contacts,
                          std::optional<ForOtherBookingInfo> passenger);
    static QUrl view();
    void start();

    QString name() const { return m_name; }
    QBindable<QString> bindableName() { return &m_name; }
    QString phone() const { return m_phone; }
    QBindable<QString> bindablePhone() { return &m_phone; }
    bool phoneValid() const { return m_phoneValid; }
    QBindable<bool> bindablePhoneValid() { return &m_phoneValid; }
    bool contactsLoaded() const { return m_contactsLoaded; }
    QBindable<bool> bindableContactsLoaded() { return &m_contactsLoaded; }
    QString phoneError() const { return m_phoneError; }
    QBindable<QString> bindablePhoneError() { return &m_phoneError; }
    bool canConfirm() const { return m_canConfirm; }
    QBindable<bool> bindableCanConfirm() { return &m_canConfirm; }
    ContactSuggestionListModel *suggestions() { return &m_suggestions; }
    static int nameLimit() { return nameMaxLength; }
    static int phoneLimit() { return phoneMaxLength; }

    // The name field changed (cut to its limit); suggestions follow it.
    Q_INVOKABLE void editName(const QString &text);
    // The phone field changed: only "+" and digits are kept, cut to the limit; the host checks it.
    Q_INVOKABLE void editPhone(const QString &text);
    // The keyboard's done key on the name field: the first suggestion, when there is one.
    Q_INVOKABLE void submitName();
    Q_INVOKABLE void chooseSuggestion(int row);
    // The contact icon of the name field: loads the contacts again (asking for the permission).
    Q_INVOKABLE void tapContactIcon();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void nameChanged();
    void phoneChanged();
    void phoneValidChanged();
    void contactsLoadedChanged();
    void phoneErrorChanged();
    void canConfirmChanged();

private:
    QCoro::Task<> getContacts();
    QCoro::Task<> validPhone(QString phone);
    void showPermissionDialog();
    void setPhone(const QString &phone);
    void updateSuggestions();

    ScreenContext m_context;
    std::shared_ptr<ContactsService> m_contacts;
    std::optional<ForOtherBookingInfo> m_argument;
    QList<DeviceContact> m_loadedContacts;
    // Suggestions drop down while the rider types a name, and go once one is chosen.
    bool m_suggesting = false;
    ContactSuggestionListModel m_suggestions;

    Q_OBJECT_BINDABLE_PROPERTY(ScreenForOtherBooking, QString, m_name, &ScreenForOtherBooking::nameChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ScreenForOtherBooking, QString, m_phone, &ScreenForOtherBooking::phoneChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ScreenForOtherBooking, bool, m_phoneValid, false,
                                         &ScreenForOtherBooking::phoneValidChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ScreenForOtherBooking, bool, m_contactsLoaded, false,
                                         &ScreenForOtherBooking::contactsLoadedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ScreenForOtherBooking, QString, m_phoneError, &ScreenForOtherBooking::phoneErrorChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ScreenForOtherBooking, bool, m_canConfirm, false,
                                         &ScreenForOtherBooking::canConfirmChanged)
};

} // namespace corvela
