#include "presentation/view/screen_booking/report_created_order.h"

#include "core/async/detached.h"
#include "platform_channel/platform_channel.h"

#include <QCoreApplication>
#include <QTimer>

namespace corvela {

void reportCreatedOrder(const ScreenContext &context, const CreateOrderSuccess &created)
{
    startDetached(PlatformChannel::onCreateOrderSuccess(created.orderId, created.paymentMethod));
    // The screen may be gone by then; closing needs nothing of it.
    QTimer::singleShot(0, QCoreApplication::instance(), [context] { context.closeModule(); });
}

} // namespace corvela
