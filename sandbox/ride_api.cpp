/*
 * Answers the ride routes, from token refresh through prices and orders to saved places and
 * drivers. The constructor loads the fixtures; services, payment methods, promotions and drivers
 * are then only read, while orders and saved places grow in memory as requests arrive. estimate
 * and createOrder share serviceOffered for the pickup area and checkPromo for codes, so a change
 * in either helper affects both. An order keeps its first status until setOrderStatus is called.
 * Request bodies are parsed without exceptions and checked for shape before use.
 */
#include "ride_api.h"

#include <algorithm>
#include <cmath>

namespace corvela::sandbox {

namespace {

// Centres of the two served areas; cityAt draws a circle around each.
constexpr LatLng hcmCentre{10.7769, 106.7009};
constexpr LatLng danangCentre{16.0544, 108.2022};
constexpr qint64 walletBalance = 250000;

// Whole thousands stay as they are and anything above moves up: 12,000 stays 12,000, while 12,001
// becomes 13,000.
qint64 roundUpToThousand(double amount)
{
    return qint64(std::ceil(amount / 1000.0)) * 1000;
}

// A stored promotion as the back end shows it: without the rules it applies internally.
Json promoWire(Json promo)
{
    // promo is a copy, so the stored promotion keeps these fields for checkPromo. Erasing a key
    // that is absent does nothing.
    for (const char *internal : {"max_discount", "min_order_fee", "services", "payment_methods"})
        promo.erase(internal);
    return promo;
}

} // namespace

// The session is held by reference and must outlive this object. The route handlers capture this,
// so the object must not be copied or moved while its tables are in use. Token refresh sits in a
// separate open table, since a client whose token has run out could not pass a token check.
RideApi::RideApi(SandboxSession &session, const QString &fixtureDir)
    : m_session(session)
    , m_services(loadFixture(fixtureDir, QStringLiteral("services.json")))
    , m_paymentMethods(loadFixture(fixtureDir, QStringLiteral("payment_methods.json")))
    , m_promos(loadFixture(fixtureDir, QStringLiteral("promo_codes.json")))
    , m_drivers(loadFixture(fixtureDir, QStringLiteral("drivers.json")))
    , m_openRoutes(RouteTable::Access::Open, {{"POST", QStringLiteral("/api/v3/public/user/token/refresh"),
                                               [this](const auto &r, const auto &) { return refreshToken(r); }}})
    , m_routes(RouteTable::Access::Token,
               {
                   {"GET", QStringLiteral("/v1/order/service_types"),
                    [this](const auto &r, const auto &) { return serviceTypes(r); }},
                   {"GET", QStringLiteral("/v1/order/nearby_suppliers"),
                    [this](const auto &r, const auto &) { return nearbySuppliers(r); }},
                   {"POST", QStringLiteral("/api/v3/private/order/estimate"),
                    [this](const auto &r, const auto &) { return estimate(r); }},
                   {"POST", QStringLiteral("/api/v3/private/order/create"),
                    [this](const auto &r, const auto &) { return createOrder(r); }},
                   {"GET", QStringLiteral("/api/v3/public/order/list"),
                    [this](const auto &r, const auto &) { return orderList(r); }},
                   {"GET", QStringLiteral("/api/v3/private/order/detail/*"),
                    [this](const auto &, const auto &w) { return orderDetail(w[0]); }},
                   {"GET", QStringLiteral("/api/v3/private/payment/customers/methods/ride"),
                    [this](const auto &, const auto &) { return paymentMethods(); }},
                   {"GET", QStringLiteral("/api/v3/private/promotion/list"),
                    [this](const auto &r, const auto &) { return promotionList(r); }},
                   {"GET", QStringLiteral("/api/v3/private/promotion/*"),
                    [this](const auto &, const auto &w) { return promotion(w[0]); }},
                   {"GET", QStringLiteral("/api/v3/private/user-place"),
                    [this](const auto &, const auto &) { return savedPlaces(); }},
                   {"POST", QStringLiteral("/api/v3/private/user-place"),
                    [this](const auto &r, const auto &) { return addSavedPlace(r); }},
                   {"GET", QStringLiteral("/api/v3/private/supplier/booknow-code/*"),
                    [this](const auto &r, const auto &w) { return bookNowDriver(w[0], r); }},
               },
               {QStringLiteral("/v1/order/"), QStringLiteral("/api/v3/")})
{
    // A fixed base time gives the seeded places the same timestamps on every start. Adding the
    // whole number sort leaves the fraction alone, .25 here and .75 in updated_at, so both stay
    // fractional in the JSON.
    const double created = 1765000000.25;
    m_savedPlaces = Json::array();
    int sort = 0;
    for (const Json &p : loadFixture(fixtureDir, QStringLiteral("saved_places.json"))) {
        Json place = Json::object();
        place["address"] = p["address"];
        place["address_detail"] = p["address_detail"];
        // Seeded codes run sp_1, sp_2 and so on. addSavedPlace adds 100 to its serial, which keeps
        // the two ranges apart while the fixture holds fewer than 100 places.
        place["code"] = "sp_" + std::to_string(++sort);
        place["contact_name"] = p["contact_name"];
        place["contact_number"] = p["contact_number"];
        // Runs 2, 1, 3 and then repeats, so that neighbouring places differ.
        place["count"] = 3 - sort % 3;
        place["created_at"] = created + sort;
        // The pair is copied as it stands, so the fixture must already hold longitude before
        // latitude.
        place["location"] = {{"type", "Point"}, {"coordinates", p["location"]}};
        place["type"] = p["type"];
        place["name"] = p["name"];
        place["sort"] = sort;
        place["updated_at"] = created + sort + 0.5;
        place["user_id"] = m_session.user()["user_id"];
        m_savedPlaces.push_back(place);
    }

    // One finished ride, so order details exist from the start.
    m_orders.append(
        {QStringLiteral("ord_000001"), QStringLiteral("svc_bike"), QStringLiteral("COMPLETED"), "CASH",
         Json::array({{{"address", "Ben Thanh Market, 247 Le Loi, Ward 10, District 1, Ho Chi Minh City"},
                       {"short_address", "Ben Thanh Market"},
                       {"lat", 10.7725},
                       {"lng", 106.698},
                       {"remarks", nullptr},
                       {"name", "Nguyen Van An"},
                       {"modile", "0901234567"}},
                      {{"address", "Saigon Central Post Office, 2 Cong Xa Paris, Ward 4, District 1, Ho Chi Minh City"},
                       {"short_address", "Saigon Central Post Office"},
                       {"lat", 10.7799},
                       {"lng", 106.6999},
                       {"remarks", "Side entrance"},
                       {"name", nullptr},
                       {"modile", nullptr}}})});
}

// No request handler here changes the status of an existing order, so this call is what makes the
// order list and order details show a new one. The status text is stored as given; false means
// that no order has this id.
bool RideApi::setOrderStatus(const QString &orderId, const QString &status)
{
    for (Order &o : m_orders) {
        if (o.id == orderId) {
            o.status = status;
            return true;
        }
    }
    return false;
}

// ---- tokens ----

SandboxReply RideApi::refreshToken(const SandboxRequest &r)
{
    // With exceptions switched off, broken JSON becomes a discarded value. That fails is_object(),
    // so it gets the same 400 as a body of the wrong shape.
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    // mobile and type only have to be present; the outcome depends on refresh_token.
    if (!body.is_object() || !body.contains("refresh_token") || !body.contains("mobile") || !body.contains("type"))
        return SandboxReply::error(400, QStringLiteral("refresh_token, mobile and type are required"));
    const QString refresh = textOf(body, "refresh_token");
    if (refresh.isEmpty() || !m_session.refreshValid(refresh))
        return SandboxReply::error(401, QStringLiteral("Refresh token is invalid"));
    // Used refresh tokens stay valid: clients refresh without coordinating, so two requests
    // may present the same one.
    Json answer = Json::object();
    answer["token"] = toStd(m_session.issueToken());
    answer["refresh_token"] = toStd(m_session.issueRefresh());
    return SandboxReply::json(answer);
}

// ---- services and prices ----

QString RideApi::cityAt(LatLng point) const
{
    // The two circles lie hundreds of kilometres apart, so the order of these tests does not
    // matter. A point outside both gives an empty string, which serviceOffered takes as no service
    // at all.
    if (distanceMetres(point, hcmCentre) < 40000)
        return QStringLiteral("hcm");
    if (distanceMetres(point, danangCentre) < 30000)
        return QStringLiteral("dn");
    return {};
}

// Returns a pointer into m_services, valid while that list is unchanged, or null for an unknown
// id. Callers have to test for null before they use it.
const Json *RideApi::service(const QString &id) const
{
    for (const Json &svc : m_services) {
        if (textOf(svc["wire"], "_id") == id)
            return &svc;
    }
    return nullptr;
}

bool RideApi::serviceOffered(const Json &svc, LatLng point) const
{
    const QString city = cityAt(point);
    if (city.isEmpty())
        return false;
    for (const Json &c : svc["cities"]) {
        if (QString::fromStdString(c.get<std::string>()) == city)
            return true;
    }
    return false;
}

// Takes the larger of the minimum and the distance price, adds the chosen extras, then rounds up
// to a thousand. With a minimum of 12,000, a base fare of 10,000 and 4,000 per km, a 3.2 km ride
// costs 22,800; an extra of 5,000 makes 27,800, charged as 28,000. Extras come on top of the
// minimum and do not count towards reaching it.
qint64 RideApi::fare(const Json &svc, double metres, const Json &requests) const
{
    double amount = std::max(svc["minimum"].get<double>(),
                             svc["base_fare"].get<double>() + svc["per_km"].get<double>() * metres / 1000.0);
    // value() returns a copy; binding it to a const reference keeps that copy alive until the
    // function ends.
    const Json &offered = svc["wire"].value("requests", Json::array());
    if (requests.is_array()) {
        for (const Json &wanted : requests) {
            for (const Json &o : offered) {
                // The price is taken from the service's own list, not from the request. An id the
                // service does not offer adds nothing, and one sent twice is charged twice.
                if (wanted.is_object() && wanted.value("_id", Json()) == o["_id"] && o["price"].is_number())
                    amount += o["price"].get<double>();
            }
        }
    }
    return roundUpToThousand(amount);
}

SandboxReply RideApi::serviceTypes(const SandboxRequest &r)
{
    const auto lat = number(r.param(QStringLiteral("lat"))), lng = number(r.param(QStringLiteral("lng")));
    if (!lat || !lng)
        return SandboxReply::error(400, QStringLiteral("lat and lng are required"));
    const QString type = r.param(QStringLiteral("delivery_type")).value_or(QString());
    Json out = Json::array();
    for (const Json &svc : m_services) {
        // An empty delivery_type lets through every service offered at the point. Only the wire
        // part is sent; the cities and fare fields stored beside it stay internal.
        if (serviceOffered(svc, {*lat, *lng}) && (type.isEmpty() || textOf(svc["wire"], "delivery_type") == type))
            out.push_back(svc["wire"]);
    }
    return SandboxReply::json(out);
}

// Tests a code against an order of the given fee. An empty serviceId or payment skips that test,
// so promotions can be listed before either is chosen. For a known code the discount is worked out
// even when the code is refused, so a caller must look at refusal before using it.
RideApi::Promo RideApi::checkPromo(const QString &code, const QString &serviceId, const QString &payment,
                                   qint64 orderFee) const
{
    Promo result;
    const Json *found = nullptr;
    for (const Json &p : m_promos) {
        // Codes match without regard to case. The loop runs to the end, so among duplicates the
        // last one counts.
        if (textOf(p, "_id").compare(code, Qt::CaseInsensitive) == 0)
            found = &p;
    }
    if (!found) {
        result.refusal = QStringLiteral("Promo code %1 does not exist").arg(code);
        return result;
    }
    const Json &p = *found;
    result.wire = p;
    // An empty list, or a value that is not a list, means no restriction.
    const auto listed = [](const Json &list, const QString &value) {
        if (!list.is_array() || list.empty())
            return true;
        return std::any_of(list.begin(), list.end(),
                           [&](const Json &v) { return QString::fromStdString(v.get<std::string>()) == value; });
    };
    // The first rule that fails supplies the message, so a code that has both ended and been used
    // up is reported as expired. Reordering the branches changes what the user reads.
    if (p["end_time"].get<double>() < nowSeconds() || p["start_time"].get<double>() > nowSeconds())
        result.refusal = QStringLiteral("Promo code %1 has expired").arg(textOf(p, "_id"));
    else if (p["remaining_use"].get<qint64>() <= 0)
        result.refusal = QStringLiteral("You have used promo code %1 already").arg(textOf(p, "_id"));
    else if (!serviceId.isEmpty() && !listed(p["services"], serviceId))
        result.refusal = QStringLiteral("Promo code %1 does not apply to this service").arg(textOf(p, "_id"));
    else if (!payment.isEmpty() && !listed(p["payment_methods"], payment))
        result.refusal = QStringLiteral("Promo code %1 needs another payment method").arg(textOf(p, "_id"));
    else if (orderFee < p["min_order_fee"].get<qint64>())
        result.refusal = QStringLiteral("Promo code %1 needs a fare of at least %2")
                             .arg(textOf(p, "_id"))
                             .arg(p["min_order_fee"].get<qint64>());
    const double value = p["value"].get<double>();
    const qint64 cap = p["max_discount"].get<qint64>();
    // A percentage is rounded down to whole thousands: 15 percent of 58,000 is 8,700 and gives
    // 8,000. Any other type takes value as a fixed amount.
    const qint64 raw = textOf(p, "type") == QLatin1String("PERCENT")
                           ? qint64(std::floor(orderFee * value / 100.0 / 1000.0)) * 1000
                           : qint64(value);
    // With a cap of 5,000 the 8,000 above becomes 5,000. Including orderFee keeps the total from
    // falling below zero when the discount exceeds the fare.
    result.discount = std::min({raw, cap, orderFee});
    return result;
}

SandboxReply RideApi::estimate(const SandboxRequest &r)
{
    // A fault in the route fails the whole request, while a service that cannot be priced only
    // fills the error of its own entry. The reply therefore has one entry per requested service,
    // in the order asked.
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("path") || !body["path"].is_array() || !body.contains("services") ||
        !body["services"].is_array())
        return SandboxReply::error(400, QStringLiteral("path and services are required"));
    QList<LatLng> stops;
    for (const Json &stop : body["path"]) {
        const auto point = pointOf(stop);
        if (!point)
            return SandboxReply::error(400, QStringLiteral("Every stop needs lat and lng"));
        stops.append(*point);
    }
    if (stops.size() < 2)
        return SandboxReply::error(400, QStringLiteral("A route needs a pickup and a drop-off"),
                                   QStringLiteral("description"));
    double metres = 0;
    // Adds up the legs in the order given, each as a geodesic line and not along streets. A route
    // by way of a third stop is thus longer than the direct one.
    for (qsizetype i = 1; i < stops.size(); ++i)
        metres += distanceMetres(stops[i - 1], stops[i]);
    // Depends on the stops alone, so it is encoded once and reused for each service.
    const QByteArray line = encodePolyline(densify(stops, 150));
    // A null or other non-string value counts as not given.
    const QString payment =
        body.value("payment_method", Json()).is_string() ? textOf(body, "payment_method") : QString();
    const QString promoCode = body.value("promo_code", Json()).is_string() ? textOf(body, "promo_code") : QString();

    Json out = Json::array();
    for (const Json &wanted : body["services"]) {
        const QString id = wanted.is_object() ? textOf(wanted, "_id") : QString();
        Json entry = Json::object();
        entry["service_id"] = toStd(id);
        const Json *svc = service(id);
        // Only the first stop, the pickup, has to lie in a served area; later stops may be outside
        // it.
        if (!svc || !serviceOffered(*svc, stops.first())) {
            // Exactly one of data and error is non-null in each entry.
            entry["data"] = nullptr;
            entry["error"] = {
                {"title", "Service unavailable"},
                {"description", svc ? "This service is not available at your pickup point" : "Unknown service"},
                {"code", "SERVICE_UNAVAILABLE"}};
            out.push_back(entry);
            continue;
        }
        const qint64 subtotal = fare(*svc, metres, wanted.value("requests", Json::array()));
        Json data = Json::object();
        qint64 discount = 0;
        Json promoError = nullptr;
        // A refused code does not fail the estimate: the full price stands and the reason travels
        // in promo_error_message. createOrder, by contrast, turns the order down.
        if (!promoCode.isEmpty()) {
            const Promo promo = checkPromo(promoCode, id, payment, subtotal);
            if (promo.refusal)
                promoError = toStd(*promo.refusal);
            else
                discount = promo.discount;
        }
        // A subtotal of 58,000 with a discount of 5,000 gives 53,000 in total_pay and total_price,
        // while total_fee and subtotal_price stay at 58,000.
        const qint64 total = subtotal - discount;
        data["currency"] = textOf(svc->at("wire"), "currency").toStdString();
        data["total_pay"] = total;
        data["polylines"] = line.toStdString();
        // A fixed balance that orders do not reduce; for payment methods other than WALLET it is
        // null.
        data["total_balance"] = payment == QLatin1String("WALLET") ? Json(double(walletBalance)) : Json(nullptr);
        data["is_child_account"] = false;
        data["discount"] = discount;
        // The cast makes this a floating-point JSON number, 58000.0, beside the integer 58000 in
        // subtotal_price.
        data["total_fee"] = double(subtotal);
        data["subtotal_price"] = subtotal;
        data["total_price"] = total;
        data["promo_error_message"] = promoError;
        // Rounds to the metre and then converts to kilometres: 3456.7 m becomes 3.457.
        data["distance"] = std::round(metres) / 1000.0;
        data["is_postpaid"] = payment == QLatin1String("POSTPAID");
        entry["data"] = data;
        entry["error"] = nullptr;
        out.push_back(entry);
    }
    return SandboxReply::json(out);
}

// ---- orders ----

SandboxReply RideApi::createOrder(const SandboxRequest &r)
{
    // The serial is taken and the order stored only after all checks have passed, so a refused
    // request leaves no trace in m_orders.
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object())
        return SandboxReply::error(400, QStringLiteral("Body must be a JSON object"));
    const QString serviceId = textOf(body, "service_id");
    const Json *svc = service(serviceId);
    if (!svc)
        return SandboxReply::error(400, QStringLiteral("Unknown service"), QStringLiteral("description"));
    // The size test also makes it valid to read path[0] further down.
    if (!body.contains("path") || !body["path"].is_array() || body["path"].size() < 2)
        return SandboxReply::error(400, QStringLiteral("A route needs a pickup and a drop-off"),
                                   QStringLiteral("description"));
    // The path is rebuilt field by field, so other fields the client sends are not stored, and
    // absent optional ones become null.
    Json path = Json::array();
    for (const Json &stop : body["path"]) {
        if (!pointOf(stop) || !stop.value("address", Json()).is_string() ||
            !stop.value("short_address", Json()).is_string())
            return SandboxReply::error(400, QStringLiteral("Every stop needs address, short_address, lat and lng"));
        // The order service stores the phone under its own historical key.
        path.push_back({{"address", stop["address"]},
                        {"short_address", stop["short_address"]},
                        {"lat", stop["lat"]},
                        {"lng", stop["lng"]},
                        {"remarks", stop.value("remarks", Json())},
                        {"name", stop.value("name", Json())},
                        {"modile", stop.value("mobile", Json())}});
    }
    // Each stop has already passed pointOf in the loop above, so the result can be dereferenced.
    if (!serviceOffered(*svc, *pointOf(body["path"][0])))
        return SandboxReply::error(400, QStringLiteral("This service is not available at your pickup point"),
                                   QStringLiteral("description"));
    const QString payment = textOf(body, "payment_method");
    bool paymentOk = false;
    for (const Json &m : m_paymentMethods) {
        // Cards share the payment code CARD and are told apart by method_id; other methods are
        // matched by their own code.
        const bool card = textOf(m, "method_type") == QLatin1String("card");
        const bool match = card
                               ? payment == QLatin1String("CARD") && textOf(body, "method_id") == textOf(m, "method_id")
                               : payment == textOf(m, "code");
        // An entry without an enable field counts as switched off, and the status disable
        // overrides enable. There is no break, so the last matching entry decides.
        if (match)
            paymentOk = m.value("enable", false) && textOf(m, "status") != QLatin1String("disable");
    }
    if (!paymentOk)
        return SandboxReply::error(400, QStringLiteral("This payment method cannot be used"),
                                   QStringLiteral("description"));
    // The code is tested against the client's total_pay, or 0 if that is missing, in which case a
    // code with a minimum fee is refused. Only the refusal matters here; the discount is not used.
    if (body.value("promo_code", Json()).is_string() && !textOf(body, "promo_code").isEmpty()) {
        const Promo promo =
            checkPromo(textOf(body, "promo_code"), serviceId, payment,
                       body.value("total_pay", Json()).is_number() ? qint64(body["total_pay"].get<double>()) : 0);
        if (promo.refusal)
            return SandboxReply::error(400, *promo.refusal, QStringLiteral("description"));
    }
    // The added 100000 keeps new ids clear of the seeded ord_000001: serial 7 gives ord_100007.
    Order order{QStringLiteral("ord_%1").arg(m_session.nextSerial() + 100000, 6, 10, QLatin1Char('0')), serviceId,
                QStringLiteral("ASSIGNING"), body.value("payment_method", Json()), path};
    m_orders.append(order);
    return SandboxReply::json({{"order",
                                {{"_id", toStd(order.id)},
                                 {"service_id", toStd(serviceId)},
                                 {"status", toStd(order.status)},
                                 {"service", svc->at("wire")}}}});
}

SandboxReply RideApi::orderList(const SandboxRequest &r)
{
    // Several states may be joined by commas, as in "ASSIGNING,COMPLETED". Skipping empty parts
    // turns a missing status into an empty list, which lists all orders; otherwise it would be a
    // single empty string that matches none.
    const QStringList wanted =
        r.param(QStringLiteral("status")).value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    Json out = Json::array();
    for (const Order &o : m_orders) {
        if (!wanted.isEmpty() && !wanted.contains(o.status))
            continue;
        // The seeded order names its service by a fixed id, so with a fixture folder that lacks
        // svc_bike the service is sent as null.
        const Json *svc = service(o.serviceId);
        out.push_back({{"_id", toStd(o.id)},
                       {"status", toStd(o.status)},
                       {"service_id", toStd(o.serviceId)},
                       {"service", svc ? svc->at("wire") : Json()}});
    }
    return SandboxReply::json(out);
}

SandboxReply RideApi::orderDetail(const QString &id)
{
    for (const Order &o : m_orders) {
        if (o.id == id)
            return SandboxReply::json({{"_id", toStd(o.id)},
                                       {"status", toStd(o.status)},
                                       {"payment_method", o.paymentMethod},
                                       {"path", o.path}});
    }
    return SandboxReply::error(404, QStringLiteral("Order not found"));
}

SandboxReply RideApi::nearbySuppliers(const SandboxRequest &r)
{
    const auto lat = number(r.param(QStringLiteral("lat"))), lng = number(r.param(QStringLiteral("lng")));
    const QString serviceId = r.param(QStringLiteral("service_id")).value_or(QString());
    if (!lat || !lng || serviceId.isEmpty())
        return SandboxReply::error(400, QStringLiteral("lat, lng and service_id are required"));
    // This route carries its token as a query parameter, which is why the handler tests it.
    // Missing parameters are reported first, as 400.
    if (!m_session.tokenValid(r.param(QStringLiteral("token")).value_or(QString())))
        return SandboxReply::error(401, QStringLiteral("Token is invalid"));
    Json out = Json::array();
    const Json *svc = service(serviceId);
    // An unknown service, or one not offered here, gives an empty list and not an error.
    if (!svc || !serviceOffered(*svc, {*lat, *lng}))
        return SandboxReply::json(out);
    // The same point and service always see the same drivers.
    quint32 seed = qHash(QStringLiteral("%1,%2,%3").arg(*lat, 0, 'f', 3).arg(*lng, 0, 'f', 3).arg(serviceId));
    const auto next = [&seed] {
        // A linear congruential generator: the unsigned arithmetic wraps at 32 bits by design. The
        // upper 24 bits divided by 2^24 give a value from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    // Gives 3 to 6 drivers, since next() stays below 1 and the cast therefore yields 0 to 3.
    const int count = 3 + int(next() * 4);
    for (int i = 0; i < count; ++i) {
        // Distances run from 300 to 2500 m. Each next() call advances the seed, so changing the
        // order or number of calls gives other drivers for the same point.
        const double metres = 300 + next() * 2200, angle = next() * 2 * M_PI;
        // One degree of latitude is taken as 111,320 m, so 1113.2 m due north adds 0.01. A degree
        // of longitude shrinks with the cosine of the latitude, hence the extra factor in lng.
        out.push_back({{"_id", "drv_near_" + std::to_string(i + 1)},
                       {"lat", *lat + metres / 111320.0 * std::cos(angle)},
                       {"lng", *lng + metres / (111320.0 * std::cos(*lat * M_PI / 180)) * std::sin(angle)}});
    }
    return SandboxReply::json(out);
}

// ---- payment and promotions ----

SandboxReply RideApi::paymentMethods()
{
    return SandboxReply::json({{"data", m_paymentMethods}});
}

SandboxReply RideApi::promotionList(const SandboxRequest &r)
{
    const auto count = number(r.param(QStringLiteral("count"))), offset = number(r.param(QStringLiteral("offset")));
    // Negative values must be refused here, because converting them to size_t below has no defined
    // result.
    if (!count || !offset || *count < 0 || *offset < 0)
        return SandboxReply::error(400, QStringLiteral("count and offset are required"));
    // Drop-offs are optional and only checked for shape; they do not influence which promotions
    // are listed.
    if (const auto dropOffs = r.param(QStringLiteral("drop_offs"))) {
        const Json parsed = Json::parse(dropOffs->toStdString(), nullptr, false);
        if (!parsed.is_array() ||
            !std::all_of(parsed.begin(), parsed.end(), [](const Json &p) { return pointOf(p).has_value(); }))
            return SandboxReply::error(400, QStringLiteral("drop_offs must be a list of {lat, lng}"));
    }
    const QString serviceId = r.param(QStringLiteral("service_id")).value_or(QString());
    const QString payment = r.param(QStringLiteral("payment_method")).value_or(QString());
    // Without an order_fee the fee is 0, so promotions with a minimum fee come out as not valid.
    const qint64 fee = qint64(number(r.param(QStringLiteral("order_fee"))).value_or(0));
    Json all = Json::array();
    for (const Json &p : m_promos) {
        // Ended promotions are left out altogether. Those refused for another reason stay in the
        // list with valid false and a discount of 0.
        if (p["end_time"].get<double>() < nowSeconds())
            continue;
        const Promo promo = checkPromo(textOf(p, "_id"), serviceId, payment, fee);
        Json wire = promoWire(p);
        wire["estimated_discount"] = promo.refusal ? 0 : promo.discount;
        wire["valid"] = !promo.refusal;
        all.push_back(wire);
    }
    Json page = Json::array();
    // Paging counts only the promotions kept above. Offset 10 with count 5 sends entries 10 to 14,
    // counted from 0, and an offset past the end gives an empty page.
    for (size_t i = size_t(*offset); i < all.size() && page.size() < size_t(*count); ++i)
        page.push_back(all[i]);
    return SandboxReply::json(page);
}

SandboxReply RideApi::promotion(const QString &code)
{
    for (const Json &p : m_promos) {
        if (textOf(p, "_id").compare(code, Qt::CaseInsensitive) == 0) {
            Json wire = promoWire(p);
            // No order is known on this route, so the discount is 0, and validity rests on the end
            // time and the remaining uses alone.
            wire["estimated_discount"] = 0;
            wire["valid"] = p["end_time"].get<double>() >= nowSeconds() && p["remaining_use"].get<qint64>() > 0;
            return SandboxReply::json(wire);
        }
    }
    return SandboxReply::error(404, QStringLiteral("Promo code not found"));
}

// ---- saved places and drivers ----

SandboxReply RideApi::savedPlaces()
{
    return SandboxReply::json(m_savedPlaces);
}

SandboxReply RideApi::addSavedPlace(const SandboxRequest &r)
{
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object())
        return SandboxReply::error(400, QStringLiteral("Body must be a JSON object"));
    // Trimmed first, so a name or address made of blanks is refused as missing.
    const QString name = textOf(body, "name").trimmed(), address = textOf(body, "address").trimmed();
    const Json location = body.value("location", Json());
    if (name.isEmpty() || address.isEmpty())
        return SandboxReply::error(400, QStringLiteral("A saved place needs a name and an address"),
                                   QStringLiteral("description"));
    // The size and type tests must precede the reads, as get() throws on a non-number. Longitude
    // comes first, so a swapped pair such as [10.77, 106.70] fails because 106.70 exceeds 90.
    if (!location.is_array() || location.size() != 2 || !location[0].is_number() || !location[1].is_number() ||
        std::abs(location[0].get<double>()) > 180 || std::abs(location[1].get<double>()) > 90)
        return SandboxReply::error(400, QStringLiteral("location must be [longitude, latitude]"),
                                   QStringLiteral("description"));
    // Optional texts become an empty string when they are missing or not strings, so the stored
    // place always has these keys as text.
    const auto textOr = [&](const char *key) { return body.value(key, Json()).is_string() ? body[key] : Json(""); };
    const double now = nowSeconds();
    Json place = Json::object();
    place["address"] = toStd(address);
    place["address_detail"] = textOr("address_detail");
    place["code"] = "sp_" + std::to_string(m_session.nextSerial() + 100);
    place["contact_name"] = textOr("contact_name");
    place["contact_number"] = textOr("contact_number");
    place["count"] = 0;
    place["created_at"] = std::floor(now) + 0.5; // always written with a fraction, as the service does
    place["location"] = {{"type", "Point"}, {"coordinates", {location[0].get<double>(), location[1].get<double>()}}};
    place["type"] = body.value("type", Json()).is_string() ? body["type"] : Json("favorite_location");
    place["name"] = toStd(name);
    // Continues the numbering of the seeded places; it stays unique because no handler here
    // removes one.
    place["sort"] = int(m_savedPlaces.size()) + 1;
    place["updated_at"] = std::floor(now) + 0.5;
    place["user_id"] = m_session.user()["user_id"];
    m_savedPlaces.push_back(place);
    // Returns the stored form, so the client learns the code given to its place.
    return SandboxReply::json(place);
}

SandboxReply RideApi::bookNowDriver(const QString &code, const SandboxRequest &r)
{
    const QString serviceId = r.param(QStringLiteral("service_id")).value_or(QString());
    for (const Json &d : m_drivers) {
        if (textOf(d, "code").compare(code, Qt::CaseInsensitive) != 0)
            continue;
        const Json &services = d["services"];
        // Without a service_id the driver is returned whatever services they drive. A known code
        // with the wrong service gives 400 at once, while 404 is kept for codes that match nobody.
        if (!serviceId.isEmpty() && std::none_of(services.begin(), services.end(), [&](const Json &v) {
                return QString::fromStdString(v.get<std::string>()) == serviceId;
            }))
            return SandboxReply::error(400, QStringLiteral("This driver does not drive the chosen service"),
                                       QStringLiteral("description"));
        return SandboxReply::json(d["wire"]);
    }
    return SandboxReply::error(404, QStringLiteral("No driver has this code"), QStringLiteral("description"));
}

} // namespace corvela::sandbox
