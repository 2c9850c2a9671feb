#pragma once
// The route table: every screen of the module is opened by name through it. Names are compared
// exactly, in table order; the first match wins. A name without a route opens nothing.

#include "config/routes/route.h"

#include <memory>

namespace corvela {

class AppRoutes
{
public:
    static std::unique_ptr<Route> onGenerateRoutes(const QString &name, const QVariant &argument);

    // The screen every route opens until its own view exists.
    static std::unique_ptr<Route> placeholderRoute(const QString &name, const QVariant &argument, const QString &screenName);

    // The order id of a booking link: a name containing "/booking" with an "order_id" query
    // parameter (e.g. /booking?order_id=123). Empty when the name is no such link.
    static std::optional<QString> bookingLinkOrderId(const QString &name);
};

} // namespace corvela
