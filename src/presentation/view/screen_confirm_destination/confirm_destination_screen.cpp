/*
 * Runs the pickup confirmation on the screen's own copy of the booking parameters. editedRoute
 * decides which stop list in that copy counts; the first stop of that list is what the map is
 * given to show and what confirming overwrites, before the whole parameters go on to booking.
 * Changing sends the same list to route editing instead. The base class is configured once, in the
 * constructor.
 */
#include "presentation/view/screen_confirm_destination/confirm_destination_screen.h"

#include "config/routes/add_location_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "utils/analytics/analytics_events.h"

namespace corvela {

namespace {

MapAddressScreen::Settings confirmSettings(const ScreenContext &context, const BookingParams &params)
{
    MapAddressScreen::Settings settings;
    settings.arguments.isPickup = true;
    settings.arguments.routeStop = ConfirmDestinationScreen::shownStop(params);
    settings.showChangeButton = true;
    settings.showNote = true;
    settings.title = context.tr(QStringLiteral("confirm_pick_up"));
    settings.titlePixelSize = 22;
    settings.titleBold = true;
    return settings;
}

// The route the screen works on: the parameters' stops, else the pending order's (may be none).
QList<RouteStop> *editedRoute(BookingParams &params)
{
    // An empty list counts as absent, so a pending order with two stops is used when routeStops is
    // set but empty. The pointer aims into `params` and is valid only as long as that object.
    if (params.routeStops && !params.routeStops->isEmpty())
        return &*params.routeStops;
    if (params.pendingOrder && !params.pendingOrder->routeStops.isEmpty())
        return &params.pendingOrder->routeStops;
    return nullptr;
}

} // namespace

// The base is initialised before m_params, so confirmSettings reads `params` before it is moved
// from.
ConfirmDestinationScreen::ConfirmDestinationScreen(ScreenContext context, std::shared_ptr<PickAddressCubit> cubit,
                                                   BookingParams params)
    : MapAddressScreen(context, std::move(cubit), confirmSettings(context, params))
    , m_params(std::move(params))
{}

std::optional<RouteStop> ConfirmDestinationScreen::shownStop(const BookingParams &params)
{
    // editedRoute needs a mutable object, hence the copy; the stop is returned by value because
    // the copy ends here.
    BookingParams copy = params;
    if (const QList<RouteStop> *route = editedRoute(copy))
        return route->first();
    return std::nullopt;
}

void ConfirmDestinationScreen::onChangeTap()
{
    AddLocationArguments arguments;
    // Route editing takes optional slots, so each stop is wrapped; without a route the list stays
    // empty.
    QList<std::optional<RouteStop>> route;
    if (const QList<RouteStop> *stops = editedRoute(m_params))
        for (const RouteStop &stop : *stops)
            route.append(stop);
    arguments.routeStops = route;
    arguments.index = 0;
    arguments.needReturnResult = false;
    // This screen goes with the screens below route editing: nothing of it is used after.
    startDetached(
        context().navigator().pushAndRemoveUntilFirst(RouteNames::addLocation, QVariant::fromValue(arguments)));
}

void ConfirmDestinationScreen::onConfirmTap(const std::optional<RouteStop> &routeStop, const QString &note)
{
    context().track(AnalyticsEvents::locationConfirmPickup(note, routeStop));
    if (routeStop) {
        RouteStop pickup = *routeStop;
        // An empty note keeps the remarks the stop already had. Without a stop the route stays as
        // it was, and booking still opens.
        if (!note.isEmpty())
            pickup.remarks = note;
        if (QList<RouteStop> *route = editedRoute(m_params))
            (*route)[0] = pickup;
    }
    // Booking replaces everything above the first screen, this one included.
    startDetached(context().navigator().pushAndRemoveUntilFirst(RouteNames::booking, QVariant::fromValue(m_params)));
}

} // namespace corvela
