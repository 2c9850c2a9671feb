/*
 * Runs the booking screen: it starts a booking from an existing order, a list of stops or a
 * pending order, then keeps the map, the stop rows and the bottom panel in step with the cubit's
 * states. The stops live in a shared list that is handed to the cubit, and markers and camera are
 * drawn from it. Route changes and passenger details are collected on other screens by coroutines
 * that hold Book until they finish. Route lines follow the fee in each booking state and are
 * cleared when pricing fails.
 */
#include "presentation/view/screen_booking/booking_screen.h"

#include "config/routes/add_location_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/geometry/geo_math.h"
#include "core/logger.h"
#include "presentation/utils/map_util.h"
#include "presentation/view/screen_booking/report_created_order.h"
#include "utils/analytics/analytics_events.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <utility>

namespace corvela {

namespace {

// The add-location screen takes optional stops, where an empty slot stands for a stop still to be
// filled in. Here every slot is filled.
QList<std::optional<RouteStop>> asSlots(const QList<RouteStop> &stops)
{
    QList<std::optional<RouteStop>> out;
    for (const RouteStop &stop : stops)
        out.append(stop);
    return out;
}

} // namespace

BookingScreen::BookingScreen(ScreenContext context, std::shared_ptr<BookingCubit> cubit, BookingParams params)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_params(std::move(params))
    , m_panel(m_context, m_cubit)
    // This screen shows no loading indicator, so it takes the states without the general feedback.
    , m_listener(m_context.listenQuietly(*m_cubit, [this](const BookingCubitState &state) { onState(state); }))
{
    m_passengerText = m_context.tr(QStringLiteral("other_booking"));
}

BookingScreen::~BookingScreen() = default;

QUrl BookingScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_booking/BookingScreen.qml"));
}

void BookingScreen::start()
{
    // With unusable parameters the screen closes before any request is sent or any event is
    // tracked.
    if (!m_params.isValid()) {
        m_context.close();
        return;
    }
    startDetached(m_cubit->getOnGoingOrders());
    // The order of the checks sets the priority: an order id wins over given stops, and those win
    // over a pending order. With an order id the booking starts later, when the order's detail
    // arrives with its path. With none of the three it starts from an empty list.
    if (m_params.orderId) {
        startDetached(m_cubit->getOrderDetail(*m_params.orderId));
    } else if (m_params.routeStops) {
        startBooking(*m_params.routeStops);
    } else {
        startBooking(m_params.pendingOrder ? m_params.pendingOrder->routeStops : QList<RouteStop>{});
    }
    m_context.track(AnalyticsEvents::placeOrderScreen());
}

void BookingScreen::startBooking(const QList<RouteStop> &stops)
{
    // The order info takes this very list: the markers and the order always show the same stops.
    m_stops = std::make_shared<QList<RouteStop>>(stops);
    // Markers come first because the camera is fitted to the positions they record.
    drawMarkers();
    fitCamera({});
    startDetached(m_cubit->init(m_stops, m_params.pendingOrder));
}

QVariant BookingScreen::initialTarget() const
{
    // Without stops there is no starting point, and the view gets an invalid value instead of a
    // coordinate.
    if (m_stops->isEmpty())
        return {};
    const RouteStop &pickup = m_stops->first();
    return QVariantMap{{QStringLiteral("latitude"), pickup.lat}, {QStringLiteral("longitude"), pickup.lng}};
}

QString BookingScreen::shortPassengerName(const QString &name)
{
    // A name of exactly the limit is kept whole. One character more and it is cut to the limit and
    // given three dots, so the result can be three characters longer than the limit.
    return name.size() > kPassengerNameLength ? name.left(kPassengerNameLength) + QStringLiteral("...") : name;
}

void BookingScreen::onState(const BookingCubitState &state)
{
    std::visit(overloaded{
                   [this](const BookingState &booking) { onBookingState(booking); },
                   [this](const HasOnGoingOrderState &) {
                       // The dialog's action captures a copy of the context and not the screen, so
                       // it does not depend on the screen still being there.
                       const ScreenContext context = m_context;
                       m_context.showOnGoingOrderDialog([context] { context.closeModule(); });
                   },
                   [this](const EstimatedFeeError &feeError) {
                       // The description is preferred and the title is the fallback. With neither
                       // there is no message, but the route line is still removed.
                       const QString text = feeError.error.description ? *feeError.error.description
                                                                       : feeError.error.title.value_or(QString());
                       if (!text.isEmpty())
                           m_context.toasts().showErrorMsg(text);
                       clearRouteLine();
                   },
                   [this](const GetOrderDetailSuccess &detail) { startBooking(detail.orderDetail.path); },
                   [this](const CreateOrderSuccess &created) { reportCreatedOrder(m_context, created); },
                   [this](const PickupLocationNotSupport &) {
                       // The action leads back to choosing addresses, which needs the screen's
                       // stops, hence the check that the screen still exists.
                       QPointer self(this);
                       m_context.showServiceNotSupportDialog([self] {
                           if (self)
                               self->back();
                       });
                   },
                   // The line of a route that failed goes.
                   [this](const UIErrorState &failure) {
                       m_context.toasts().showErrorToast(failure.error);
                       clearRouteLine();
                   },
                   // This screen shows no loading indicator.
                   [](const UILoadingState &) {},
                   [](const UIInitialState &) {},
                   // The driver lookup belongs to the driver-code screen's own state holder.
                   [](const GetDriverInfoBookNowSuccess &) {},
                   [](const GetDriverInfoBookNowError &) {},
               },
               state);
}

void BookingScreen::onBookingState(const BookingState &state)
{
    const std::shared_ptr<OrderInfo> &order = state.orderInfo;
    const QList<RouteStop> stops = order ? order->stops() : QList<RouteStop>{};
    m_stopRows.setStops(stops);
    // A route holds at most three stops, the pickup included: with two another can be added, with
    // three it cannot.
    m_canAddStop = stops.size() < 3;
    const std::optional<ForOtherBookingInfo> passenger = order ? order->forOtherBooking : std::nullopt;
    m_hasPassenger = passenger.has_value();
    m_passengerText =
        passenger ? m_context.tr(QStringLiteral("for_other_booking_format"), {shortPassengerName(passenger->name)})
                  : m_context.tr(QStringLiteral("other_booking"));
    // The panel is drawn from the same state as the stop rows and the passenger text, so the parts
    // of the screen agree.
    m_panel.show(state);
    m_hasBooking = true;

    if (order && order->hasInvalidPromoCode())
        m_context.toasts().showErrorMsg(m_context.tr(QStringLiteral("invalid_promo_code")));
    // A state without a fee clears the line, so a line for an earlier route does not stay behind.
    drawRouteLine(order ? order->estimatedFee : std::nullopt);
}

void BookingScreen::panelHandleReleased(qreal dy)
{
    // A movement shorter than the threshold counts as a tap and toggles the panel. From the
    // threshold on it is a drag, and its direction decides: a positive distance, which is
    // downwards, collapses the panel and a negative one opens it, whatever its state was.
    if (std::abs(dy) < kSheetDragThreshold)
        togglePanel();
    else
        m_panelCollapsed = dy > 0;
}

void BookingScreen::togglePanel()
{
    m_panelCollapsed = !m_panelCollapsed;
}

void BookingScreen::setMapCover(qreal top, qreal bottom)
{
    if (!m_map.setCover(top, bottom))
        return;
    // Before a view shows the map, the moves asked for meanwhile take the cover it has then.
    if (m_map.isShown())
        fitCamera(m_routeLinePoints);
}

void BookingScreen::drawMarkers()
{
    // Without a GUI application object the ratio falls back to 1.0.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QList<MapMarker> markers;
    m_markerPositions.clear();
    const QList<RouteStop> stops = *m_stops;
    // Stops past the third get no marker. Index 0 is the pickup; indexes 1 and 2 become drop_off_1
    // and drop_off_2.
    for (int i = 0; i < stops.size() && i < 3; ++i) {
        const LatLng position = stops[i].position();
        m_markerPositions.append(position);
        if (i == 0)
            markers.append(MapUtil::createPickupMarker(ratio, position));
        else
            markers.append(MapUtil::createDropOffMarker(ratio, QStringLiteral("drop_off_%1").arg(i), position));
    }
    // A stop that went away takes its marker with it.
    m_map.clearMarkers();
    m_map.addMarkers(markers);
}

void BookingScreen::fitCamera(const QList<LatLng> &extraPoints)
{
    // A failure to work out the bounds is logged and goes no further, so the callers carry on with
    // their remaining steps and the camera stays where it was.
    try {
        const LatLngBounds bounds = MapUtil::cameraBounds(m_markerPositions + extraPoints);
        startDetached(m_map.animateCamera(CameraUpdate::newLatLngBounds(bounds, kCameraPadding)));
    } catch (...) {
        Logger::error(QStringLiteral("Map error"), errorFromException(std::current_exception()));
    }
}

void BookingScreen::drawRouteLine(const std::optional<EstimatedFee> &fee)
{
    if (!fee || fee->polylines.isEmpty()) {
        clearRouteLine();
        return;
    }
    const std::optional<QList<LatLng>> points = GeoMath::decodePolylines(fee->polylines);
    if (!points) {
        // If the line cannot be decoded, the points and the line already on the map are left as
        // they are.
        Logger::error(QStringLiteral("Animate polyline error"), QStringLiteral("undecodable route line"));
        return;
    }
    // Kept so that a later change of the map's cover can fit the camera to the whole route again.
    m_routeLinePoints = *points;
    fitCamera(*points);
    // A missing distance counts as 0, so the flag is then false; it is true only for a distance
    // above 1.
    m_map.animatePolylines(points, fee->distance.value_or(0) > 1);
}

void BookingScreen::clearRouteLine()
{
    // Points and line are dropped together; otherwise the next camera fit would make room for a
    // line that is no longer drawn.
    m_routeLinePoints.clear();
    m_map.clearPolylines();
}

void BookingScreen::back()
{
    // Everything needed after closing is gathered first: the navigator, the arguments and a copy
    // of the context. Closing may end this screen, so the lines after it use only these locals and
    // no members.
    Navigator &navigator = m_context.navigator();
    AddLocationArguments arguments;
    arguments.routeStops = asSlots(*m_stops);
    arguments.index = 0;
    // Nobody waits for a result here, unlike when a stop is edited: the address screen is opened
    // afresh with the current stops, at the pickup.
    arguments.needReturnResult = false;
    const ScreenContext context = m_context;
    context.close();
    navigator.open(RouteNames::addLocation, QVariant::fromValue(arguments));
    context.track(AnalyticsEvents::placeOrderBack());
}

void BookingScreen::tapPassenger()
{
    m_context.track(AnalyticsEvents::placeOrderBookFor());
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    // The passenger is passed by value, so the coroutine does not depend on the order while it
    // waits.
    startDetached(choosePassenger(order ? order->forOtherBooking : std::nullopt));
}

QCoro::Task<> BookingScreen::choosePassenger(std::optional<ForOtherBookingInfo> current)
{
    QPointer self(this);
    // Keeps Book waiting until the passenger has been stored in the order or the form was left
    // without a result.
    const BookingPanel::Hold hold(m_panel);
    const QVariant argument = current ? QVariant::fromValue(*current) : QVariant();
    auto choosing = m_context.navigator().pushFor<ForOtherBookingInfo>(RouteNames::forOtherBooking, argument);
    const std::optional<ForOtherBookingInfo> chosen = co_await choosing;
    if (!self || !chosen)
        co_return;
    m_cubit->updateForOtherBookingInfo(*chosen);
}

void BookingScreen::removePassenger()
{
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    if (!order || !order->forOtherBooking)
        return;
    // Copied now, so both dialog actions report the passenger the question was about, even if the
    // order changes meanwhile.
    const ForOtherBookingInfo passenger = *order->forOtherBooking;
    const ScreenContext context = m_context;
    QPointer self(this);
    DialogUtils::PrimaryDialogOptions options;
    options.title = m_context.tr(QStringLiteral("cancel_for_other_booking_title"));
    options.negativeTitle = m_context.tr(QStringLiteral("keep_for_other_booking"));
    options.onNegativeTap = [context, passenger] {
        context.track(AnalyticsEvents::placeOrderBookForCancel(passenger.name, passenger.phone, false));
    };
    m_context.showPrimaryDialog(
        m_context.tr(QStringLiteral("cancel_for_other_booking_content")),
        [context, passenger, self] {
            // The last argument tells the outcomes apart: true when the passenger is removed,
            // false when kept. The event is tracked even if the screen has gone by then.
            context.track(AnalyticsEvents::placeOrderBookForCancel(passenger.name, passenger.phone, true));
            if (self)
                self->m_cubit->removeForOtherBookingInfo();
        },
        m_context.tr(QStringLiteral("confirm_cancel")), options);
}

void BookingScreen::editStop(int index)
{
    // An index outside the current stops is ignored, so the address screen is not opened on a slot
    // that does not exist.
    if (index < 0 || index >= m_stops->size())
        return;
    startDetached(editStops(asSlots(*m_stops), index));
}

void BookingScreen::addStop()
{
    QList<std::optional<RouteStop>> stops = asSlots(*m_stops);
    stops.append(std::nullopt);
    // With stops A and B the list becomes A, B and an empty slot, and index 2 points at that slot.
    // The screen's own stops stay unchanged until a result comes back.
    startDetached(editStops(stops, 2));
    m_context.track(AnalyticsEvents::placeOrderAddStop(*m_stops));
}

void BookingScreen::switchStops()
{
    startDetached(m_cubit->onSwitchTap());
}

QCoro::Task<> BookingScreen::editStops(QList<std::optional<RouteStop>> stops, int index)
{
    QPointer self(this);
    // Released when this coroutine ends, after the update with the new stops has been started, so
    // a waiting Book press does not run ahead of it.
    const BookingPanel::Hold hold(m_panel);
    AddLocationArguments arguments;
    arguments.routeStops = std::move(stops);
    arguments.index = index;
    arguments.needReturnResult = true;
    auto editing =
        m_context.navigator().pushFor<QList<RouteStop>>(RouteNames::addLocation, QVariant::fromValue(arguments));
    const std::optional<QList<RouteStop>> edited = co_await editing;
    // Leaving the editor without a result keeps the current stops, markers and price.
    if (!self || !edited)
        co_return;
    // A new list replaces the shared one, and the cubit must be given it below; without that call
    // the order would keep the former stops while the map shows the new ones.
    m_stops = std::make_shared<QList<RouteStop>>(*edited);
    drawMarkers();
    // Fits the markers alone, because the stored line points still belong to the route before the
    // edit.
    fitCamera({});
    startDetached(m_cubit->updateRouteStops(m_stops));
}

} // namespace corvela
