#pragma once
// The development host's side of the channels: answers every host method from the profile and
// prints each call with its answer as one JSON line on standard output.

#include "host_profile.h"
#include "payment_picker.h"
#include "platform_channel/in_process_host_connection.h"

#include <QObject>

#include <functional>
#include <memory>

namespace corvela::host {

class ProfileHost : public QObject
{
    Q_OBJECT
public:
    // `unattended`: the payment picker answers from the profile instead of opening a window.
    ProfileHost(HostProfile profile, bool unattended, std::function<void()> onClose, QObject *parent = nullptr);

    std::shared_ptr<InProcessHostConnection> connection() const { return m_connection; }

    // Sends "quickBooking" with `argument` (a JSON text, or null) and prints the outcome.
    QCoro::Task<> sendQuickBooking(QVariant argument);

    // One JSON line on standard output.
    static void print(const Json &line);

private:
    QCoro::Task<QVariant> answer(QString method, QVariant arguments);

    HostProfile m_profile;
    bool m_unattended;
    bool m_createOrderRequestHandedOut = false;
    PaymentPicker m_picker;
    std::shared_ptr<InProcessHostConnection> m_connection;
};

} // namespace corvela::host
