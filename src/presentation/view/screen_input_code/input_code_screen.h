#pragma once
// Booking with a chosen driver: the rider types the driver's 4-character code, one lookup runs
// when the fourth character arrives, the driver sheet asks for confirmation, and the order is
// created for that driver. Works on the booking screen's own order info, so the chosen driver
// reaches the booking screen too.

#include "config/routes/input_code_arguments.h"
#include "presentation/blocs/booking/booking_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/route_stop_list_model.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class DriverInfoBottomSheet;

class InputCodeScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(QString code READ code NOTIFY codeChanged BINDABLE bindableCode FINAL)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged BINDABLE bindableDescription FINAL)
    Q_PROPERTY(QString serviceName READ serviceName NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString serviceIcon READ serviceIcon NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString paymentName READ paymentName NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString paymentIcon READ paymentIcon NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString totalPrice READ totalPrice NOTIFY summaryChanged FINAL)
    Q_PROPERTY(corvela::RouteStopListModel *routeStops READ routeStops CONSTANT FINAL)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT FINAL)
    Q_PROPERTY(QString codeCharacters READ codeCharacters CONSTANT FINAL)
public:
    static int codeLength() { return 4; }
    static QString codeCharacters() { return QStringLiteral("[+0-9]"); }

    InputCodeScreen(ScreenContext context, std::shared_ptr<BookingCubit> bookingCubit, InputCodeArguments arguments);
    ~InputCodeScreen() override;
    static QUrl view();
    void start();

    QString code() const { return m_code; }
    QBindable<QString> bindableCode() { return &m_code; }
    QString description() const { return m_description; }
    QBindable<QString> bindableDescription() { return &m_description; }
    QString serviceName() const;
    QString serviceIcon() const;
    QString paymentName() const;
    QString paymentIcon() const;
    QString totalPrice() const;
    RouteStopListModel *routeStops() { return &m_routeStops; }
    const std::shared_ptr<OrderInfo> &orderInfo() const { return m_orderInfo; }

    // The code field changed: only "+" and digits, at most 4. The fourth character starts the
    // lookup; any other change clears the message.
    Q_INVOKABLE void editCode(const QString &text);
    // The close icon: the field gives up the focus and the screen closes.
    Q_INVOKABLE void closeScreen();
    // The driver sheet's buttons.
    void confirmDriver();
    void rejectDriver();

Q_SIGNALS:
    void codeChanged();
    void descriptionChanged();
    void summaryChanged();
    // The view puts the cursor into the first cell.
    void codeFocusRequested();
    // The view takes the focus away from the code field.
    void codeFocusReleased();

private:
    void onState(const BookingCubitState &state);
    void showDriverSheet(const DriverInfoBookNow &driver);
    void showErrorDialog(const ErrorPtr &error);

    ScreenContext m_context;
    std::shared_ptr<BookingCubit> m_bookingCubit;
    std::shared_ptr<OrderInfo> m_orderInfo;
    DriverInfoBookNow m_driverInfo;
    RouteStopListModel m_routeStops;
    QPointer<DriverInfoBottomSheet> m_driverSheet;
    Q_OBJECT_BINDABLE_PROPERTY(InputCodeScreen, QString, m_code, &InputCodeScreen::codeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(InputCodeScreen, QString, m_description, &InputCodeScreen::descriptionChanged)
    std::unique_ptr<BlocListenerWidget<BookingCubit>> m_listener;
};

} // namespace corvela
