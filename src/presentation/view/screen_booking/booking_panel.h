#pragma once
// The bottom panel of the booking screen: the chosen service with its arrival time and fee, the
// promo, payment and special-request cells, the special-request tooltip, the Zentap shortcut and
// the Book button. Redrawn from every BookingState; acts only through the screen's BookingCubit,
// the routes it opens and the host's payment picker.

#include "presentation/blocs/booking/booking_cubit.h"
#include "presentation/view/screen_context.h"

#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class BookingPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the booking screen")
    // The service row: empty texts without a service.
    Q_PROPERTY(bool hasService READ hasService NOTIFY changed FINAL)
    Q_PROPERTY(QString serviceName READ serviceName NOTIFY changed FINAL)
    Q_PROPERTY(QString serviceIconUrl READ serviceIconUrl NOTIFY changed FINAL)
    Q_PROPERTY(QString seatsText READ seatsText NOTIFY changed FINAL)
    Q_PROPERTY(QString etaText READ etaText NOTIFY changed FINAL)
    // The small dot between seats and arrival: only when both are shown.
    Q_PROPERTY(bool showDot READ showDot NOTIFY changed FINAL)
    // The subtotal struck through; empty when it is not shown.
    Q_PROPERTY(QString subtotalText READ subtotalText NOTIFY changed FINAL)
    // The total; "estimating_fee" while a price is on its way; "estimage_fee_error" (then
    // `feeIsError`, and tapping the fee asks again) when there is none.
    Q_PROPERTY(QString feeText READ feeText NOTIFY changed FINAL)
    Q_PROPERTY(bool feeIsError READ feeIsError NOTIFY changed FINAL)
    Q_PROPERTY(bool feeComing READ feeComing NOTIFY changed FINAL)
    // The promo code in capitals, or "add_promotion" in capitals.
    Q_PROPERTY(QString promoText READ promoText NOTIFY changed FINAL)
    Q_PROPERTY(bool promoRejected READ promoRejected NOTIFY changed FINAL)
    Q_PROPERTY(bool hasPayment READ hasPayment NOTIFY changed FINAL)
    Q_PROPERTY(QString paymentIconUrl READ paymentIconUrl NOTIFY changed FINAL)
    Q_PROPERTY(QString paymentText READ paymentText NOTIFY changed FINAL)
    // The special-requests cell: shown when the service offers yes/no requests.
    Q_PROPERTY(bool showSpecialRequests READ showSpecialRequests NOTIFY changed FINAL)
    Q_PROPERTY(bool hasSelectedRequests READ hasSelectedRequests NOTIFY changed FINAL)
    Q_PROPERTY(bool showTooltip READ showTooltip NOTIFY changed FINAL)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY changed FINAL)
    Q_PROPERTY(QString tooltipAction READ tooltipAction NOTIFY changed FINAL)
    // Hidden while the ride is booked for someone else; Book then takes the whole row.
    Q_PROPERTY(bool showZentap READ showZentap NOTIFY changed FINAL)
    Q_PROPERTY(bool bookEnabled READ bookEnabled NOTIFY changed FINAL)
    // The order is being created: Book shows it is busy, and a press does nothing.
    Q_PROPERTY(bool bookBusy READ bookBusy NOTIFY changed FINAL)

public:
    BookingPanel(ScreenContext context, std::shared_ptr<BookingCubit> cubit, QObject *parent = nullptr);

    // Redraws from the order as this state carries it.
    void show(const BookingState &state);

    bool hasService() const { return m_view.hasService; }
    QString serviceName() const { return m_view.serviceName; }
    QString serviceIconUrl() const { return m_view.serviceIconUrl; }
    QString seatsText() const { return m_view.seatsText; }
    QString etaText() const { return m_view.etaText; }
    bool showDot() const { return !m_view.seatsText.isEmpty() && !m_view.etaText.isEmpty(); }
    QString subtotalText() const { return m_view.subtotalText; }
    QString feeText() const { return m_view.feeText; }
    bool feeIsError() const { return m_view.feeIsError; }
    bool feeComing() const { return m_view.feeComing; }
    QString promoText() const { return m_view.promoText; }
    bool promoRejected() const { return m_view.promoRejected; }
    bool hasPayment() const { return m_view.hasPayment; }
    QString paymentIconUrl() const { return m_view.paymentIconUrl; }
    QString paymentText() const { return m_view.paymentText; }
    bool showSpecialRequests() const { return m_view.showSpecialRequests; }
    bool hasSelectedRequests() const { return m_view.hasSelectedRequests; }
    bool showTooltip() const { return m_view.showTooltip; }
    QString tooltipText() const { return m_view.tooltipText; }
    QString tooltipAction() const { return m_view.tooltipAction; }
    bool showZentap() const { return m_view.showZentap; }
    bool bookEnabled() const { return m_view.bookEnabled; }
    bool bookBusy() const { return m_view.bookBusy; }

    // The service row: the ride chooser, with every offered service's price and arrival time.
    Q_INVOKABLE void tapService();
    // The promo cell: the applied code's detail, else the promo list with a copy of the order.
    Q_INVOKABLE void tapPromo();
    // The payment cell: the host's payment picker.
    Q_INVOKABLE void tapPayment();
    // The special-requests cell: the special-request sheet.
    Q_INVOKABLE void tapSpecialRequests();
    // The tooltip's action: one request is applied at once; several open the sheet.
    Q_INVOKABLE void tapTooltipAction();
    Q_INVOKABLE void tapZentap();
    // The fee after a failed price: asks for it again.
    Q_INVOKABLE void tapFee();
    Q_INVOKABLE void book();
    // While a screen opened from the booking is handing its result back (the passenger form, the
    // promo list, route editing), Book waits for that result, so it books what the rider chose.
    void holdBooking();
    void releaseBooking();
    // Holds Book for its lifetime (a coroutine waiting for a screen's result keeps one).
    class Hold
    {
    public:
        explicit Hold(BookingPanel &panel)
            : m_panel(&panel)
        {
            panel.holdBooking();
        }
        ~Hold()
        {
            if (m_panel)
                m_panel->releaseBooking();
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<BookingPanel> m_panel;
    };

Q_SIGNALS:
    void changed();

private:
    // Everything the panel shows, computed at once from one state.
    struct View
    {
        bool hasService = false;
        QString serviceName;
        QString serviceIconUrl;
        QString seatsText;
        QString etaText;
        QString subtotalText;
        QString feeText;
        bool feeIsError = false;
        bool feeComing = false;
        QString promoText;
        bool promoRejected = false;
        bool hasPayment = false;
        QString paymentIconUrl;
        QString paymentText;
        bool showSpecialRequests = false;
        bool hasSelectedRequests = false;
        bool showTooltip = false;
        QString tooltipText;
        QString tooltipAction;
        bool showZentap = false;
        bool bookEnabled = false;
        bool bookBusy = false;
        bool operator==(const View &) const = default;
    };

    View viewOf(const BookingState &state) const;
    QList<SpecialRequest> booleanRequests() const;
    void openSpecialRequestSheet();
    // The applied code's detail, loaded by its code; its action removes the code.
    void openPromoDetail(const QString &code);
    QCoro::Task<> openPromoList(OrderInfo copy);
    QCoro::Task<> choosePayment();

    ScreenContext m_context;
    std::shared_ptr<BookingCubit> m_cubit;
    View m_view;
    int m_holds = 0;
    bool m_bookWaiting = false;
};

} // namespace corvela
