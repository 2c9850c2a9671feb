#pragma once
// The host's payment-method picker: a small window listing the profile's methods.

#include "host_profile.h"

#include <QCoroTask>
#include <QObject>

namespace corvela::host {

class PaymentPicker : public QObject
{
    Q_OBJECT
public:
    explicit PaymentPicker(QList<PaymentOption> options, QObject *parent = nullptr);

    // The chosen method as {"code","method_id"}, or null when the window is closed.
    QCoro::Task<Json> pick(QString title);

Q_SIGNALS:
    void finished(int index); // -1: closed without a choice

private:
    QList<PaymentOption> m_options;
};

} // namespace corvela::host
