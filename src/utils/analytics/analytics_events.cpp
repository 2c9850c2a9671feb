/*
 * Builds analytics events as plain values and sends none itself: a caller passes a builder to
 * track(), which sends the result. Each event is put together in event(), which joins a screen
 * name, an action and optional JSON data. Stops are flattened by putStop into three prefixed keys,
 * or by putStopLists into three list texts. The two Book events share bookingData, whose exception
 * for a route that is too short passes through them to the caller.
 */
#include "utils/analytics/analytics_events.h"

#include "core/extensions/iterable_extensions.h"
#include "core/json/json_write.h"

#include <stdexcept>

namespace corvela::AnalyticsEvents {

namespace {

// Screen names double as the action of the event that reports the screen itself: homeScreen()
// passes homeName twice.
const QString homeName = QStringLiteral("Screen_Tindro_Home");
const QString locationName = QStringLiteral("Screen_Tindro_Location");
const QString placeOrderName = QStringLiteral("Screen_Tindro_PlaceOrder");

// A coordinate in list texts: shortest round-trip form, ".0" kept on whole degrees.
QString coordinateText(double v)
{
    // 'g' with the shortest precision gives the fewest digits that read back as the same double,
    // so 106.7 stays "106.7" and gets no long binary tail.
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // 10 prints as "10" and becomes "10.0". An exponent such as "1e-05" is left alone, since ".0"
    // after it would spoil the number, and the "n" test does the same for "nan" and "inf".
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1String("n")))
        s += QStringLiteral(".0");
    return s;
}

// "<prefix>_address", "<prefix>_lat", "<prefix>_lng" of a stop, null when there is none.
void putStop(Json &data, const char *prefix, const std::optional<RouteStop> &stop)
{
    const std::string p(prefix);
    // The keys are written even without a stop, so the data has the same shape either way; prefix
    // "pickup" gives pickup_address, pickup_lat and pickup_lng. Coordinates here are JSON numbers,
    // unlike the texts of putStopLists.
    data[p + "_address"] = stop ? Json(stop->address.toStdString()) : Json(nullptr);
    data[p + "_lat"] = stop ? Json(stop->lat) : Json(nullptr);
    data[p + "_lng"] = stop ? Json(stop->lng) : Json(nullptr);
}

// "stp_address", "stp_lat", "stp_lng" over `stops`.
void putStopLists(Json &data, const QList<RouteStop> &stops)
{
    QStringList addresses, lats, lngs;
    // One pass fills the three lists, so the entry at an index belongs to the same stop in each.
    for (const RouteStop &s : stops) {
        addresses.append(s.address);
        lats.append(coordinateText(s.lat));
        lngs.append(coordinateText(s.lng));
    }
    data["stp_address"] = toArrayString(addresses).toStdString();
    data["stp_lat"] = toArrayString(lats).toStdString();
    data["stp_lng"] = toArrayString(lngs).toStdString();
}

AnalyticsEvent event(const QString &screen, const QString &action, std::optional<Json> data = std::nullopt)
{
    // Leaving `data` out keeps it absent in the event, which differs from an object whose values
    // are null.
    return AnalyticsEvent{screen, action, std::move(data)};
}

AnalyticsEvent homeSelectDropoff(const char *type, const RouteStop &stop)
{
    Json data = Json::object();
    data["type"] = type;
    putStop(data, "droppoff", stop);
    data["category_address"] = toJsonValue(stop.name);
    return event(homeName, QStringLiteral("Tindro_Home_select_dropoff"), std::move(data));
}

} // namespace

AnalyticsEvent homeScreen()
{
    return event(homeName, homeName);
}

AnalyticsEvent homeSelectDropoffManual()
{
    // Shares its action with the recent and saved-place events; `type` tells them apart. No stop
    // is passed in, so the droppoff_ keys are left out altogether.
    return event(homeName, QStringLiteral("Tindro_Home_select_dropoff"),
                 Json{{"type", "manual_input"}, {"category_address", nullptr}});
}

AnalyticsEvent homeSelectDropoffRecent(const RouteStop &place)
{
    return homeSelectDropoff("recommend", place);
}

AnalyticsEvent homeSelectDropoffSavedPlace(const RouteStop &stop)
{
    return homeSelectDropoff("saved_place", stop);
}

AnalyticsEvent homeNewSavedPlace(const std::optional<QString> &name, const std::optional<QString> &address,
                                 const std::optional<QString> &addressDetail, const std::optional<QString> &contactName,
                                 const std::optional<QString> &phoneNumber)
{
    return event(homeName, QStringLiteral("Tindro_Home_new_saved_places"),
                 Json{{"name", toJsonValue(name)},
                      {"address", toJsonValue(address)},
                      {"address_detail", toJsonValue(addressDetail)},
                      {"contact_name", toJsonValue(contactName)},
                      {"phone_number", toJsonValue(phoneNumber)}});
}

AnalyticsEvent homeSavedPlacesBack()
{
    return event(homeName, QStringLiteral("Tindro_Home_saved_places_back"));
}

AnalyticsEvent locationScreen(const QList<std::optional<RouteStop>> &route)
{
    Json data = Json::object();
    // value() yields an empty optional past the end of the list, so an empty or one-stop route
    // sends nulls where at() would assert.
    putStop(data, "pickup", route.value(0));
    putStop(data, "droppoff", route.value(1));
    return event(locationName, locationName, std::move(data));
}

AnalyticsEvent locationChangePickup(const RouteStop &pickup)
{
    Json data = Json::object();
    putStop(data, "pickup", pickup);
    return event(locationName, QStringLiteral("Tindro_Location_change_pickup"), std::move(data));
}

AnalyticsEvent locationBack()
{
    return event(locationName, QStringLiteral("Tindro_Location_back_btn"));
}

AnalyticsEvent locationConfirmPickup(const std::optional<QString> &note, const std::optional<RouteStop> &pickup)
{
    Json data = Json::object();
    data["note_location"] = toJsonValue(note);
    putStop(data, "pickup", pickup);
    return event(locationName, QStringLiteral("Tindro_Location_confirm_pickup"), std::move(data));
}

AnalyticsEvent placeOrderScreen()
{
    return event(placeOrderName, placeOrderName);
}

AnalyticsEvent placeOrderPayment()
{
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_payment"));
}

AnalyticsEvent placeOrderPromo()
{
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_promo"));
}

AnalyticsEvent placeOrderBookFor()
{
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_bookfor"));
}

AnalyticsEvent placeOrderBookForCancel(const std::optional<QString> &name, const std::optional<QString> &phone,
                                       bool confirmed)
{
    // `confirmed` is sent as text: true gives "confirm", false gives "back".
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_bookfor_cancel"),
                 Json{{"bookfor_name", toJsonValue(name)},
                      {"bookfor_phone", toJsonValue(phone)},
                      {"action_status", confirmed ? "confirm" : "back"}});
}

AnalyticsEvent placeOrderChangeService(const QString &serviceId)
{
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_change_service"),
                 Json{{"service_id", serviceId.toStdString()}});
}

AnalyticsEvent placeOrderBack()
{
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_back_btn"));
}

AnalyticsEvent placeOrderAddStop(const QList<RouteStop> &route)
{
    Json data = Json::object();
    putStopLists(data, route);
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_add_stp"), std::move(data));
}

Json bookingData(const std::optional<QString> &orderId, const OrderInfo &order)
{
    const QList<RouteStop> &stops = order.stops();
    // Guards at(0) and at(1) below. Throwing suits track(), which catches the exception, logs it
    // and sends nothing.
    if (stops.size() < 2)
        throw std::invalid_argument("booking data needs a pickup and a drop-off");
    const std::optional<EstimatedFee> &fee = order.estimatedFee;
    Json data = Json::object();
    data["order_id"] = toJsonValue(orderId);
    putStop(data, "droppoff", stops.at(1));
    putStop(data, "pickup", stops.at(0));
    // Distance and total fee come from the same estimate, so without one both are null.
    data["distance"] = fee ? toJsonValue(fee->distance) : Json(nullptr);
    data["promo_code"] = toJsonValue(order.promoCode);
    data["payment_method"] = order.paymentMethod ? Json(order.paymentMethod->code.toStdString()) : Json(nullptr);
    data["total_fee"] = fee ? Json(fee->totalPrice) : Json(nullptr);
    if (stops.size() > 2)
        putStopLists(data, stops.mid(1, stops.size() - 2));
    return data;
}

AnalyticsEvent placeOrderBookCreated(const QString &orderId, const OrderInfo &order)
{
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_book_btn_created"), bookingData(orderId, order));
}

AnalyticsEvent placeOrderBook(const OrderInfo &order)
{
    // No order id is at hand here, so order_id goes out as null; the other keys match
    // placeOrderBookCreated.
    return event(placeOrderName, QStringLiteral("Tindro_PlaceOrder_book_btn"), bookingData(std::nullopt, order));
}

} // namespace corvela::AnalyticsEvents
