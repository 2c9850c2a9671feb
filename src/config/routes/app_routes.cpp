/*
 * Turns a route name and its QVariant argument into a route for the matching screen. Fixed names
 * are compared one after another, and a name that matches none of them is tried last as a booking
 * link carrying an order id. A branch that uses the argument converts it to the type its screen
 * takes before handing it to screenRoute. The result can be null, for an unknown name or for promo
 * code details without their argument, so callers have to check it.
 */
#include "config/routes/app_routes.h"

#include "config/routes/route_names.h"
#include "core/platform/contacts_service.h"
#include "data/datasources/local/app_database.h"
#include "domain/entities/booking_params.h"
#include "domain/entities/for_other_booking_info.h"
#include "domain/entities/route_stop.h"
#include "presentation/view/screen_add_location/add_location_screen.h"
#include "presentation/view/screen_add_save_place/add_save_place_screen.h"
#include "presentation/view/screen_add_single_location/add_single_location_screen.h"
#include "presentation/view/screen_booking/booking_screen.h"
#include "presentation/view/screen_confirm_destination/confirm_destination_screen.h"
#include "presentation/view/screen_for_orther_booking/screen_for_other_booking.h"
#include "presentation/view/screen_home/home_screen.h"
#include "presentation/view/screen_input_code/input_code_screen.h"
#include "presentation/view/screen_list_save_place/list_save_place_screen.h"
#include "presentation/view/screen_pick_address/pick_address_screen.h"
#include "presentation/view/screen_promo_code/promo_code_list_screen.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_screen.h"

#include <QUrl>
#include <QUrlQuery>

namespace corvela {

namespace {

bool hasArgument(const QVariant &argument)
{
    // A QVariant may have a type and yet hold a null pointer; that counts as no argument too.
    return argument.isValid() && !argument.isNull();
}

} // namespace

std::optional<QString> AppRoutes::bookingLinkOrderId(const QString &name)
{
    // A plain substring search, so a full link passes as well as a bare path; the query then
    // decides.
    if (!name.contains(QStringLiteral("/booking")))
        return std::nullopt;
    const QUrlQuery query(QUrl(name).query());
    if (!query.hasQueryItem(QStringLiteral("order_id")))
        return std::nullopt;
    // Percent escapes are decoded, so "A%2F7" comes back as "A/7". An "order_id=" without a value
    // gives an empty string, not nullopt.
    return query.queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded);
}

std::unique_ptr<Route> AppRoutes::onGenerateRoutes(const ScreenContext &services, const QString &name,
                                                   const QVariant &argument)
{
    // The flag is true when no database is registered and otherwise repeats keepsWrites(). The
    // registration test short-circuits, so the database is fetched only if there is one.
    if (name == RouteNames::home)
        return screenRoute<HomeScreen, HomeCubit>(services, name, {},
                                                  !injector().isRegistered<AppDatabase>() ||
                                                      injector().get<AppDatabase>()->keepsWrites());
    if (name == RouteNames::addLocation)
        return screenRoute<AddLocationScreen, AddLocationCubit>(services, name, argument,
                                                                routeResult<AddLocationArguments>(argument));
    if (name == RouteNames::quickBooking) {
        // With no stops given, the route editor is opened instead, still under the quick booking
        // name.
        if (!hasArgument(argument))
            return screenRoute<AddLocationScreen, AddLocationCubit>(services, name, {},
                                                                    std::optional<AddLocationArguments>());
        // The confirmation screen takes BookingParams, so the bare list of stops is wrapped first,
        // and the wrapped value also replaces the list as the route's argument.
        BookingParams params;
        params.routeStops = argument.value<QList<RouteStop>>();
        return screenRoute<ConfirmDestinationScreen, PickAddressCubit>(services, name, QVariant::fromValue(params),
                                                                       params);
    }
    // A missing or mistyped argument is not refused here: value() then gives default
    // BookingParams.
    if (name == RouteNames::booking)
        return screenRoute<BookingScreen, BookingCubit>(services, name, argument, argument.value<BookingParams>());
    if (name == RouteNames::promoCodeList) {
        // Without an order there is nothing to ask codes for: the list opens empty.
        OrderInfo orderInfo;
        if (argument.metaType() == QMetaType::fromType<OrderInfo>())
            orderInfo = argument.value<OrderInfo>();
        return screenRoute<PromoCodeListScreen, PromoCodeCubit>(services, name, argument, std::move(orderInfo));
    }
    if (name == RouteNames::promoCodeDetail) {
        // A missing or mistyped argument gives no route at all, unlike the code list above, which
        // falls back to an empty order.
        if (argument.metaType() != QMetaType::fromType<PromoCodeDetailArgs>())
            return nullptr;
        return screenRoute<PromoCodeDetailScreen, PromoCodeCubit>(services, name, argument,
                                                                  argument.value<PromoCodeDetailArgs>());
    }
    if (name == RouteNames::addSavePlace) {
        std::optional<QString> proposedName;
        // The type is tested first because toString() would also convert other values: a number 5
        // would become the proposed name "5".
        if (argument.typeId() == QMetaType::QString)
            proposedName = argument.toString();
        return screenRoute<AddSavePlaceScreen, AddSavePlaceCubit>(services, name, argument, proposedName);
    }
    // The caller's argument is dropped here and in the next branch; an empty QVariant goes on in
    // its place.
    if (name == RouteNames::savePlaceList)
        return screenRoute<ListSavePlaceScreen, ListSavePlaceCubit, AddLocationCubit>(services, name, {});
    if (name == RouteNames::addSingleLocation)
        return screenRoute<AddSingleLocationScreen, AddLocationCubit>(services, name, {});
    if (name == RouteNames::pickAddress)
        return screenRoute<PickAddressScreen, PickAddressCubit>(services, name, argument,
                                                                argument.value<PickAddressArguments>());
    if (name == RouteNames::confirmDestination)
        return screenRoute<ConfirmDestinationScreen, PickAddressCubit>(services, name, argument,
                                                                       argument.value<BookingParams>());
    // The screen receives plain arguments, with defaults filled in by value_or. The route editor
    // above gets the optional itself and can tell that nothing was passed.
    if (name == RouteNames::inputCode)
        return screenRoute<InputCodeScreen, BookingCubit>(
            services, name, argument, routeResult<InputCodeArguments>(argument).value_or(InputCodeArguments{}));
    if (name == RouteNames::forOtherBooking)
        return screenRoute<ScreenForOtherBooking>(services, name, argument, injector().get<ContactsService>(),
                                                  routeResult<ForOtherBookingInfo>(argument));
    // A link carries its data in the name, so the argument is ignored: "/booking?order_id=42"
    // gives BookingParams with orderId "42" and the rest at their defaults.
    if (const auto orderId = bookingLinkOrderId(name)) {
        BookingParams params;
        params.orderId = *orderId;
        return screenRoute<BookingScreen, BookingCubit>(services, name, QVariant::fromValue(params), params);
    }
    return nullptr;
}

} // namespace corvela
