#include "config/routes/app_routes.h"

#include "domain/entities/booking_params.h"
#include "domain/entities/route_stop.h"
#include "presentation/view/placeholder/placeholder_screen.h"

#include <QUrl>
#include <QUrlQuery>

namespace corvela {

namespace {

bool hasArgument(const QVariant &argument)
{
    return argument.isValid() && !argument.isNull();
}

} // namespace

std::unique_ptr<Route> AppRoutes::placeholderRoute(const QString &name, const QVariant &argument, const QString &screenName)
{
    auto route = std::make_unique<Route>(name, argument,
                                         moduleView(QStringLiteral("presentation/view/placeholder/PlaceholderScreen.qml")));
    route->setScreen(std::make_unique<PlaceholderScreen>(screenName, name, argument));
    return route;
}

std::optional<QString> AppRoutes::bookingLinkOrderId(const QString &name)
{
    if (!name.contains(QStringLiteral("/booking")))
        return std::nullopt;
    const QUrlQuery query(QUrl(name).query());
    if (!query.hasQueryItem(QStringLiteral("order_id")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded);
}

std::unique_ptr<Route> AppRoutes::onGenerateRoutes(const QString &name, const QVariant &argument)
{
    if (name == QLatin1String("/"))
        return placeholderRoute(name, {}, QStringLiteral("HomeScreen"));
    if (name == QLatin1String("/add-location"))
        return placeholderRoute(name, argument, QStringLiteral("AddLocationScreen"));
    if (name == QLatin1String("/quick-booking")) {
        if (!hasArgument(argument))
            return placeholderRoute(name, {}, QStringLiteral("AddLocationScreen"));
        BookingParams params;
        params.routeStops = argument.value<QList<RouteStop>>();
        return placeholderRoute(name, QVariant::fromValue(params), QStringLiteral("ConfirmDestinationScreen"));
    }
    if (name == QLatin1String("/booking"))
        return placeholderRoute(name, argument, QStringLiteral("BookingScreen"));
    if (name == QLatin1String("/promo-code-list"))
        return placeholderRoute(name, argument, QStringLiteral("PromoCodeListScreen"));
    if (name == QLatin1String("/add-save-place"))
        return placeholderRoute(name, argument, QStringLiteral("AddSavePlaceScreen"));
    if (name == QLatin1String("/save-place-list"))
        return placeholderRoute(name, {}, QStringLiteral("ListSavePlaceScreen"));
    if (name == QLatin1String("/add-single-location"))
        return placeholderRoute(name, {}, QStringLiteral("AddSingleLocationScreen"));
    if (name == QLatin1String("/pick-address"))
        return placeholderRoute(name, argument, QStringLiteral("PickAddressScreen"));
    if (name == QLatin1String("/confirm-destination"))
        return placeholderRoute(name, argument, QStringLiteral("ConfirmDestinationScreen"));
    if (name == QLatin1String("/input-code"))
        return placeholderRoute(name, argument, QStringLiteral("InputCodeScreen"));
    if (name == QLatin1String("/for-other-booking"))
        return placeholderRoute(name, argument, QStringLiteral("ScreenForOtherBooking"));
    if (const auto orderId = bookingLinkOrderId(name)) {
        BookingParams params;
        params.orderId = *orderId;
        return placeholderRoute(name, QVariant::fromValue(params), QStringLiteral("BookingScreen"));
    }
    return nullptr;
}

} // namespace corvela
