#include "sandbox_backend.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvela::sandbox {

namespace {

constexpr LatLng hcmCentre{10.7769, 106.7009};
constexpr LatLng danangCentre{16.0544, 108.2022};
constexpr qint64 walletBalance = 250000;

QString str(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::string s(const QString &text)
{
    return text.toStdString();
}

Json loadFixture(const QString &dir, const QString &name)
{
    const QString path = (dir.isEmpty() ? QStringLiteral(":/sandbox/fixtures") : dir) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("sandbox fixture " + path.toStdString() + ": " + file.errorString().toStdString());
    try {
        return Json::parse(file.readAll().toStdString());
    } catch (const Json::exception &e) {
        throw std::runtime_error("sandbox fixture " + path.toStdString() + ": " + e.what());
    }
}

// A query or body value read as a float; nothing when absent or not a number.
std::optional<double> number(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double v = text->toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

std::optional<LatLng> pointOf(const Json &j, const char *latKey = "lat", const char *lngKey = "lng")
{
    if (!j.is_object() || !j.contains(latKey) || !j.contains(lngKey) || !j[latKey].is_number() || !j[lngKey].is_number())
        return std::nullopt;
    return LatLng{j[latKey].get<double>(), j[lngKey].get<double>()};
}

double nowSeconds()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

qint64 roundUpToThousand(double amount)
{
    return qint64(std::ceil(amount / 1000.0)) * 1000;
}

// A stored promotion as the back end shows it: without the rules it applies internally.
Json promoWire(Json promo)
{
    for (const char *internal : {"max_discount", "min_order_fee", "services", "payment_methods"})
        promo.erase(internal);
    return promo;
}

} // namespace

std::optional<QString> SandboxRequest::param(const QString &key) const
{
    for (const auto &[k, v] : query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

QByteArray SandboxRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

SandboxReply SandboxReply::json(const Json &value, int status)
{
    return SandboxReply{status, QByteArray::fromStdString(value.dump()), {}};
}

SandboxReply SandboxReply::error(int status, const QString &message, const QString &field)
{
    Json body = Json::object();
    body[s(field)] = s(message);
    body["code"] = "SANDBOX_" + std::to_string(status);
    return json(body, status);
}

SandboxBackend::SandboxBackend(const QString &fixtureDir)
{
    m_user = loadFixture(fixtureDir, QStringLiteral("user.json"));
    m_services = loadFixture(fixtureDir, QStringLiteral("services.json"));
    m_paymentMethods = loadFixture(fixtureDir, QStringLiteral("payment_methods.json"));
    m_promos = loadFixture(fixtureDir, QStringLiteral("promo_codes.json"));
    m_drivers = loadFixture(fixtureDir, QStringLiteral("drivers.json"));
    for (const Json &p : loadFixture(fixtureDir, QStringLiteral("places.json")))
        m_places.append({str(p, "place_id"), str(p, "name"), {p["lat"].get<double>(), p["lng"].get<double>()},
                         p.value("entrances", Json::array())});

    m_currentToken = str(m_user, "token");
    m_currentRefresh = str(m_user, "refresh_token");
    m_validTokens.insert(m_currentToken);
    m_validRefresh.insert(m_currentRefresh);

    const double created = 1765000000.25;
    m_savedPlaces = Json::array();
    int sort = 0;
    for (const Json &p : loadFixture(fixtureDir, QStringLiteral("saved_places.json"))) {
        Json place = Json::object();
        place["address"] = p["address"];
        place["address_detail"] = p["address_detail"];
        place["code"] = "sp_" + std::to_string(++sort);
        place["contact_name"] = p["contact_name"];
        place["contact_number"] = p["contact_number"];
        place["count"] = 3 - sort % 3;
        place["created_at"] = created + sort;
        place["location"] = {{"type", "Point"}, {"coordinates", p["location"]}};
        place["type"] = p["type"];
        place["name"] = p["name"];
        place["sort"] = sort;
        place["updated_at"] = created + sort + 0.5;
        place["user_id"] = m_user["user_id"];
        m_savedPlaces.push_back(place);
    }

    // One finished ride, so order details exist from the start.
    m_orders.append({QStringLiteral("ord_000001"), QStringLiteral("svc_bike"), QStringLiteral("COMPLETED"), "CASH",
                     Json::array({{{"address", "Ben Thanh Market, 247 Le Loi, Ward 10, District 1, Ho Chi Minh City"},
                                   {"short_address", "Ben Thanh Market"}, {"lat", 10.7725}, {"lng", 106.698},
                                   {"remarks", nullptr}, {"name", "Nguyen Van An"}, {"modile", "0901234567"}},
                                  {{"address", "Saigon Central Post Office, 2 Cong Xa Paris, Ward 4, District 1, Ho Chi Minh City"},
                                   {"short_address", "Saigon Central Post Office"}, {"lat", 10.7799}, {"lng", 106.6999},
                                   {"remarks", "Side entrance"}, {"name", nullptr}, {"modile", nullptr}}})});
}

QString SandboxBackend::placesKey() const
{
    return str(m_user, "places_key");
}

QString SandboxBackend::geocodingKey() const
{
    return str(m_user, "geocoding_key");
}

QString SandboxBackend::issueToken()
{
    m_currentToken = QStringLiteral("sbx-access-%1").arg(++m_serial + 1000, 4, 10, QLatin1Char('0'));
    m_validTokens.insert(m_currentToken);
    return m_currentToken;
}

QString SandboxBackend::issueRefresh()
{
    m_currentRefresh = QStringLiteral("sbx-refresh-%1").arg(++m_serial + 1000, 4, 10, QLatin1Char('0'));
    m_validRefresh.insert(m_currentRefresh);
    return m_currentRefresh;
}

int SandboxBackend::expireTokens()
{
    const int n = int(m_validTokens.size());
    m_validTokens.clear();
    return n;
}

bool SandboxBackend::setOrderStatus(const QString &orderId, const QString &status)
{
    for (Order &o : m_orders) {
        if (o.id == orderId) {
            o.status = status;
            return true;
        }
    }
    return false;
}

bool SandboxBackend::authorised(const SandboxRequest &r) const
{
    const QByteArray auth = r.header("Authorization");
    return auth.startsWith("Bearer ") && m_validTokens.contains(QString::fromUtf8(auth.mid(7)));
}

std::optional<SandboxReply> SandboxBackend::handle(const SandboxRequest &r)
{
    const QStringList &p = r.segments;
    const QString path = QLatin1Char('/') + p.join(QLatin1Char('/'));
    const bool get = r.method == "GET", post = r.method == "POST";

    if (path == QLatin1String("/api/v3/public/user/token/refresh"))
        return post ? refreshToken(r) : SandboxReply::error(405, QStringLiteral("Method not allowed"));

    // The places service checks its key; the gateway checks the geocoding key; the rest the token.
    const bool places = path == QLatin1String("/v2/autocomplete") || path == QLatin1String("/v2/detail");
    const bool known = places || path == QLatin1String("/geo/v2/reverse") || path == QLatin1String("/geo/nearby")
                    || path == QLatin1String("/ml/ride_hailing_eta")
                    || path == QLatin1String("/staging/api/v1/ride_hailing_eta") || path.startsWith(QLatin1String("/v1/order/"))
                    || path.startsWith(QLatin1String("/api/v3/"));
    if (!known)
        return std::nullopt;
    if (!authorised(r))
        return SandboxReply::error(401, QStringLiteral("Access token expired or invalid"));

    if (places) {
        if (r.param(QStringLiteral("api_key")) != placesKey())
            return SandboxReply::error(403, QStringLiteral("Invalid api key"));
        return path.endsWith(QLatin1String("autocomplete")) ? autocomplete(r) : placeDetail(r);
    }
    if (path == QLatin1String("/geo/v2/reverse")) {
        if (r.header("Api-Key") != "mobile_ " + geocodingKey().toUtf8())
            return SandboxReply::error(403, QStringLiteral("Invalid Api-Key"));
        return reverse(r);
    }
    if (path == QLatin1String("/geo/nearby"))
        return nearby(r);
    if (path.endsWith(QLatin1String("/ride_hailing_eta")))
        return eta(r);
    if (get && path == QLatin1String("/v1/order/service_types"))
        return serviceTypes(r);
    if (get && path == QLatin1String("/v1/order/nearby_suppliers"))
        return nearbySuppliers(r);
    if (post && path == QLatin1String("/api/v3/private/order/estimate"))
        return estimate(r);
    if (post && path == QLatin1String("/api/v3/private/order/create"))
        return createOrder(r);
    if (get && path == QLatin1String("/api/v3/public/order/list"))
        return orderList(r);
    if (get && p.size() == 6 && path.startsWith(QLatin1String("/api/v3/private/order/detail/")))
        return orderDetail(p[5]);
    if (get && path == QLatin1String("/api/v3/private/payment/customers/methods/ride"))
        return paymentMethods();
    if (get && path == QLatin1String("/api/v3/private/promotion/list"))
        return promotionList(r);
    if (get && p.size() == 5 && path.startsWith(QLatin1String("/api/v3/private/promotion/")))
        return promotion(p[4]);
    if (path == QLatin1String("/api/v3/private/user-place"))
        return get ? savedPlaces() : post ? addSavedPlace(r) : SandboxReply::error(405, QStringLiteral("Method not allowed"));
    if (get && p.size() == 6 && path.startsWith(QLatin1String("/api/v3/private/supplier/booknow-code/")))
        return bookNowDriver(p[5], r);
    return SandboxReply::error(404, QStringLiteral("No such endpoint: ") + path);
}

// ---- tokens ----

SandboxReply SandboxBackend::refreshToken(const SandboxRequest &r)
{
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("refresh_token") || !body.contains("mobile") || !body.contains("type"))
        return SandboxReply::error(400, QStringLiteral("refresh_token, mobile and type are required"));
    const QString refresh = str(body, "refresh_token");
    if (refresh.isEmpty() || !m_validRefresh.contains(refresh))
        return SandboxReply::error(401, QStringLiteral("Refresh token is invalid"));
    // Used refresh tokens stay valid: clients refresh without coordinating, so two requests
    // may present the same one.
    Json answer = Json::object();
    answer["token"] = s(issueToken());
    answer["refresh_token"] = s(issueRefresh());
    return SandboxReply::json(answer);
}

// ---- services and prices ----

QString SandboxBackend::cityAt(LatLng point) const
{
    if (distanceMetres(point, hcmCentre) < 40000)
        return QStringLiteral("hcm");
    if (distanceMetres(point, danangCentre) < 30000)
        return QStringLiteral("dn");
    return {};
}

const Json *SandboxBackend::service(const QString &id) const
{
    for (const Json &svc : m_services) {
        if (str(svc["wire"], "_id") == id)
            return &svc;
    }
    return nullptr;
}

bool SandboxBackend::serviceOffered(const Json &svc, LatLng point) const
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

qint64 SandboxBackend::fare(const Json &svc, double metres, const Json &requests) const
{
    double amount = std::max(svc["minimum"].get<double>(), svc["base_fare"].get<double>() + svc["per_km"].get<double>() * metres / 1000.0);
    const Json &offered = svc["wire"].value("requests", Json::array());
    if (requests.is_array()) {
        for (const Json &wanted : requests) {
            for (const Json &o : offered) {
                if (wanted.is_object() && wanted.value("_id", Json()) == o["_id"] && o["price"].is_number())
                    amount += o["price"].get<double>();
            }
        }
    }
    return roundUpToThousand(amount);
}

SandboxReply SandboxBackend::serviceTypes(const SandboxRequest &r)
{
    const auto lat = number(r.param(QStringLiteral("lat"))), lng = number(r.param(QStringLiteral("lng")));
    if (!lat || !lng)
        return SandboxReply::error(400, QStringLiteral("lat and lng are required"));
    const QString type = r.param(QStringLiteral("delivery_type")).value_or(QString());
    Json out = Json::array();
    for (const Json &svc : m_services) {
        if (serviceOffered(svc, {*lat, *lng}) && (type.isEmpty() || str(svc["wire"], "delivery_type") == type))
            out.push_back(svc["wire"]);
    }
    return SandboxReply::json(out);
}

SandboxBackend::Promo SandboxBackend::checkPromo(const QString &code, const QString &serviceId, const QString &payment,
                                                 qint64 orderFee) const
{
    Promo result;
    const Json *found = nullptr;
    for (const Json &p : m_promos) {
        if (str(p, "_id").compare(code, Qt::CaseInsensitive) == 0)
            found = &p;
    }
    if (!found) {
        result.refusal = QStringLiteral("Promo code %1 does not exist").arg(code);
        return result;
    }
    const Json &p = *found;
    result.wire = p;
    const auto listed = [](const Json &list, const QString &value) {
        if (!list.is_array() || list.empty())
            return true;
        return std::any_of(list.begin(), list.end(), [&](const Json &v) { return QString::fromStdString(v.get<std::string>()) == value; });
    };
    if (p["end_time"].get<double>() < nowSeconds() || p["start_time"].get<double>() > nowSeconds())
        result.refusal = QStringLiteral("Promo code %1 has expired").arg(str(p, "_id"));
    else if (p["remaining_use"].get<qint64>() <= 0)
        result.refusal = QStringLiteral("You have used promo code %1 already").arg(str(p, "_id"));
    else if (!serviceId.isEmpty() && !listed(p["services"], serviceId))
        result.refusal = QStringLiteral("Promo code %1 does not apply to this service").arg(str(p, "_id"));
    else if (!payment.isEmpty() && !listed(p["payment_methods"], payment))
        result.refusal = QStringLiteral("Promo code %1 needs another payment method").arg(str(p, "_id"));
    else if (orderFee < p["min_order_fee"].get<qint64>())
        result.refusal = QStringLiteral("Promo code %1 needs a fare of at least %2").arg(str(p, "_id")).arg(p["min_order_fee"].get<qint64>());
    const double value = p["value"].get<double>();
    const qint64 cap = p["max_discount"].get<qint64>();
    const qint64 raw = str(p, "type") == QLatin1String("PERCENT") ? qint64(std::floor(orderFee * value / 100.0 / 1000.0)) * 1000
                                                                  : qint64(value);
    result.discount = std::min({raw, cap, orderFee});
    return result;
}

SandboxReply SandboxBackend::estimate(const SandboxRequest &r)
{
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("path") || !body["path"].is_array() || !body.contains("services")
        || !body["services"].is_array())
        return SandboxReply::error(400, QStringLiteral("path and services are required"));
    QList<LatLng> stops;
    for (const Json &stop : body["path"]) {
        const auto point = pointOf(stop);
        if (!point)
            return SandboxReply::error(400, QStringLiteral("Every stop needs lat and lng"));
        stops.append(*point);
    }
    if (stops.size() < 2)
        return SandboxReply::error(400, QStringLiteral("A route needs a pickup and a drop-off"), QStringLiteral("description"));
    double metres = 0;
    for (qsizetype i = 1; i < stops.size(); ++i)
        metres += distanceMetres(stops[i - 1], stops[i]);
    const QByteArray line = encodePolyline(densify(stops, 150));
    const QString payment = body.value("payment_method", Json()).is_string() ? str(body, "payment_method") : QString();
    const QString promoCode = body.value("promo_code", Json()).is_string() ? str(body, "promo_code") : QString();

    Json out = Json::array();
    for (const Json &wanted : body["services"]) {
        const QString id = wanted.is_object() ? str(wanted, "_id") : QString();
        Json entry = Json::object();
        entry["service_id"] = s(id);
        const Json *svc = service(id);
        if (!svc || !serviceOffered(*svc, stops.first())) {
            entry["data"] = nullptr;
            entry["error"] = {{"title", "Service unavailable"},
                              {"description", svc ? "This service is not available at your pickup point" : "Unknown service"},
                              {"code", "SERVICE_UNAVAILABLE"}};
            out.push_back(entry);
            continue;
        }
        const qint64 subtotal = fare(*svc, metres, wanted.value("requests", Json::array()));
        Json data = Json::object();
        qint64 discount = 0;
        Json promoError = nullptr;
        if (!promoCode.isEmpty()) {
            const Promo promo = checkPromo(promoCode, id, payment, subtotal);
            if (promo.refusal)
                promoError = s(*promo.refusal);
            else
                discount = promo.discount;
        }
        const qint64 total = subtotal - discount;
        data["currency"] = str(svc->at("wire"), "currency").toStdString();
        data["total_pay"] = total;
        data["polylines"] = line.toStdString();
        data["total_balance"] = payment == QLatin1String("WALLET") ? Json(double(walletBalance)) : Json(nullptr);
        data["is_child_account"] = false;
        data["discount"] = discount;
        data["total_fee"] = double(subtotal);
        data["subtotal_price"] = subtotal;
        data["total_price"] = total;
        data["promo_error_message"] = promoError;
        data["distance"] = std::round(metres) / 1000.0;
        data["is_postpaid"] = payment == QLatin1String("POSTPAID");
        entry["data"] = data;
        entry["error"] = nullptr;
        out.push_back(entry);
    }
    return SandboxReply::json(out);
}

// ---- orders ----

SandboxReply SandboxBackend::createOrder(const SandboxRequest &r)
{
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object())
        return SandboxReply::error(400, QStringLiteral("Body must be a JSON object"));
    const QString serviceId = str(body, "service_id");
    const Json *svc = service(serviceId);
    if (!svc)
        return SandboxReply::error(400, QStringLiteral("Unknown service"), QStringLiteral("description"));
    if (!body.contains("path") || !body["path"].is_array() || body["path"].size() < 2)
        return SandboxReply::error(400, QStringLiteral("A route needs a pickup and a drop-off"), QStringLiteral("description"));
    Json path = Json::array();
    for (const Json &stop : body["path"]) {
        if (!pointOf(stop) || !stop.value("address", Json()).is_string() || !stop.value("short_address", Json()).is_string())
            return SandboxReply::error(400, QStringLiteral("Every stop needs address, short_address, lat and lng"));
        // The order service stores the phone under its own historical key.
        path.push_back({{"address", stop["address"]}, {"short_address", stop["short_address"]}, {"lat", stop["lat"]},
                        {"lng", stop["lng"]}, {"remarks", stop.value("remarks", Json())}, {"name", stop.value("name", Json())},
                        {"modile", stop.value("mobile", Json())}});
    }
    if (!serviceOffered(*svc, *pointOf(body["path"][0])))
        return SandboxReply::error(400, QStringLiteral("This service is not available at your pickup point"), QStringLiteral("description"));
    const QString payment = str(body, "payment_method");
    bool paymentOk = false;
    for (const Json &m : m_paymentMethods) {
        const bool card = str(m, "method_type") == QLatin1String("card");
        const bool match = card ? payment == QLatin1String("CARD") && str(body, "method_id") == str(m, "method_id")
                                : payment == str(m, "code");
        if (match)
            paymentOk = m.value("enable", false) && str(m, "status") != QLatin1String("disable");
    }
    if (!paymentOk)
        return SandboxReply::error(400, QStringLiteral("This payment method cannot be used"), QStringLiteral("description"));
    if (body.value("promo_code", Json()).is_string() && !str(body, "promo_code").isEmpty()) {
        const Promo promo = checkPromo(str(body, "promo_code"), serviceId, payment,
                                       body.value("total_pay", Json()).is_number() ? qint64(body["total_pay"].get<double>()) : 0);
        if (promo.refusal)
            return SandboxReply::error(400, *promo.refusal, QStringLiteral("description"));
    }
    Order order{QStringLiteral("ord_%1").arg(++m_serial + 100000, 6, 10, QLatin1Char('0')), serviceId,
                QStringLiteral("ASSIGNING"), body.value("payment_method", Json()), path};
    m_orders.append(order);
    return SandboxReply::json({{"order", {{"_id", s(order.id)}, {"service_id", s(serviceId)}, {"status", s(order.status)},
                                          {"service", svc->at("wire")}}}});
}

SandboxReply SandboxBackend::orderList(const SandboxRequest &r)
{
    const QStringList wanted = r.param(QStringLiteral("status")).value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    Json out = Json::array();
    for (const Order &o : m_orders) {
        if (!wanted.isEmpty() && !wanted.contains(o.status))
            continue;
        const Json *svc = service(o.serviceId);
        out.push_back({{"_id", s(o.id)}, {"status", s(o.status)}, {"service_id", s(o.serviceId)},
                       {"service", svc ? svc->at("wire") : Json()}});
    }
    return SandboxReply::json(out);
}

SandboxReply SandboxBackend::orderDetail(const QString &id)
{
    for (const Order &o : m_orders) {
        if (o.id == id)
            return SandboxReply::json({{"_id", s(o.id)}, {"status", s(o.status)}, {"payment_method", o.paymentMethod},
                                       {"path", o.path}});
    }
    return SandboxReply::error(404, QStringLiteral("Order not found"));
}

SandboxReply SandboxBackend::nearbySuppliers(const SandboxRequest &r)
{
    const auto lat = number(r.param(QStringLiteral("lat"))), lng = number(r.param(QStringLiteral("lng")));
    const QString serviceId = r.param(QStringLiteral("service_id")).value_or(QString());
    if (!lat || !lng || serviceId.isEmpty())
        return SandboxReply::error(400, QStringLiteral("lat, lng and service_id are required"));
    if (!m_validTokens.contains(r.param(QStringLiteral("token")).value_or(QString())))
        return SandboxReply::error(401, QStringLiteral("Token is invalid"));
    Json out = Json::array();
    const Json *svc = service(serviceId);
    if (!svc || !serviceOffered(*svc, {*lat, *lng}))
        return SandboxReply::json(out);
    // The same point and service always see the same drivers.
    quint32 seed = qHash(QStringLiteral("%1,%2,%3").arg(*lat, 0, 'f', 3).arg(*lng, 0, 'f', 3).arg(serviceId));
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    const int count = 3 + int(next() * 4);
    for (int i = 0; i < count; ++i) {
        const double metres = 300 + next() * 2200, angle = next() * 2 * M_PI;
        out.push_back({{"_id", "drv_near_" + std::to_string(i + 1)},
                       {"lat", *lat + metres / 111320.0 * std::cos(angle)},
                       {"lng", *lng + metres / (111320.0 * std::cos(*lat * M_PI / 180)) * std::sin(angle)}});
    }
    return SandboxReply::json(out);
}

SandboxReply SandboxBackend::eta(const SandboxRequest &r)
{
    const auto latA = number(r.param(QStringLiteral("lat_a"))), lngA = number(r.param(QStringLiteral("lng_a")));
    const auto latB = number(r.param(QStringLiteral("lat_b"))), lngB = number(r.param(QStringLiteral("lng_b")));
    if (!latA || !lngA || !latB || !lngB)
        return SandboxReply::error(400, QStringLiteral("lat_a, lng_a, lat_b and lng_b are required"));
    // City traffic: about 22 km/h along streets a third longer than the straight line.
    const double minutes = distanceMetres({*latA, *lngA}, {*latB, *lngB}) * 1.35 / 1000.0 / 22.0 * 60.0;
    return SandboxReply::json({{"eta", std::max<qint64>(1, std::llround(minutes))}});
}

// ---- payment and promotions ----

SandboxReply SandboxBackend::paymentMethods()
{
    return SandboxReply::json({{"data", m_paymentMethods}});
}

SandboxReply SandboxBackend::promotionList(const SandboxRequest &r)
{
    const auto count = number(r.param(QStringLiteral("count"))), offset = number(r.param(QStringLiteral("offset")));
    if (!count || !offset || *count < 0 || *offset < 0)
        return SandboxReply::error(400, QStringLiteral("count and offset are required"));
    if (const auto dropOffs = r.param(QStringLiteral("drop_offs"))) {
        const Json parsed = Json::parse(dropOffs->toStdString(), nullptr, false);
        if (!parsed.is_array() || !std::all_of(parsed.begin(), parsed.end(), [](const Json &p) { return pointOf(p).has_value(); }))
            return SandboxReply::error(400, QStringLiteral("drop_offs must be a list of {lat, lng}"));
    }
    const QString serviceId = r.param(QStringLiteral("service_id")).value_or(QString());
    const QString payment = r.param(QStringLiteral("payment_method")).value_or(QString());
    const qint64 fee = qint64(number(r.param(QStringLiteral("order_fee"))).value_or(0));
    Json all = Json::array();
    for (const Json &p : m_promos) {
        if (p["end_time"].get<double>() < nowSeconds())
            continue;
        const Promo promo = checkPromo(str(p, "_id"), serviceId, payment, fee);
        Json wire = promoWire(p);
        wire["estimated_discount"] = promo.refusal ? 0 : promo.discount;
        wire["valid"] = !promo.refusal;
        all.push_back(wire);
    }
    Json page = Json::array();
    for (size_t i = size_t(*offset); i < all.size() && page.size() < size_t(*count); ++i)
        page.push_back(all[i]);
    return SandboxReply::json(page);
}

SandboxReply SandboxBackend::promotion(const QString &code)
{
    for (const Json &p : m_promos) {
        if (str(p, "_id").compare(code, Qt::CaseInsensitive) == 0) {
            Json wire = promoWire(p);
            wire["estimated_discount"] = 0;
            wire["valid"] = p["end_time"].get<double>() >= nowSeconds() && p["remaining_use"].get<qint64>() > 0;
            return SandboxReply::json(wire);
        }
    }
    return SandboxReply::error(404, QStringLiteral("Promo code not found"));
}

// ---- saved places and drivers ----

SandboxReply SandboxBackend::savedPlaces()
{
    return SandboxReply::json(m_savedPlaces);
}

SandboxReply SandboxBackend::addSavedPlace(const SandboxRequest &r)
{
    const Json body = Json::parse(r.body.toStdString(), nullptr, false);
    if (!body.is_object())
        return SandboxReply::error(400, QStringLiteral("Body must be a JSON object"));
    const QString name = str(body, "name").trimmed(), address = str(body, "address").trimmed();
    const Json location = body.value("location", Json());
    if (name.isEmpty() || address.isEmpty())
        return SandboxReply::error(400, QStringLiteral("A saved place needs a name and an address"), QStringLiteral("description"));
    if (!location.is_array() || location.size() != 2 || !location[0].is_number() || !location[1].is_number()
        || std::abs(location[0].get<double>()) > 180 || std::abs(location[1].get<double>()) > 90)
        return SandboxReply::error(400, QStringLiteral("location must be [longitude, latitude]"), QStringLiteral("description"));
    const auto textOr = [&](const char *key) { return body.value(key, Json()).is_string() ? body[key] : Json(""); };
    const double now = nowSeconds();
    Json place = Json::object();
    place["address"] = s(address);
    place["address_detail"] = textOr("address_detail");
    place["code"] = "sp_" + std::to_string(++m_serial + 100);
    place["contact_name"] = textOr("contact_name");
    place["contact_number"] = textOr("contact_number");
    place["count"] = 0;
    place["created_at"] = std::floor(now) + 0.5; // always written with a fraction, as the service does
    place["location"] = {{"type", "Point"}, {"coordinates", {location[0].get<double>(), location[1].get<double>()}}};
    place["type"] = body.value("type", Json()).is_string() ? body["type"] : Json("favorite_location");
    place["name"] = s(name);
    place["sort"] = int(m_savedPlaces.size()) + 1;
    place["updated_at"] = std::floor(now) + 0.5;
    place["user_id"] = m_user["user_id"];
    m_savedPlaces.push_back(place);
    return SandboxReply::json(place);
}

SandboxReply SandboxBackend::bookNowDriver(const QString &code, const SandboxRequest &r)
{
    const QString serviceId = r.param(QStringLiteral("service_id")).value_or(QString());
    for (const Json &d : m_drivers) {
        if (str(d, "code").compare(code, Qt::CaseInsensitive) != 0)
            continue;
        const Json &services = d["services"];
        if (!serviceId.isEmpty() && std::none_of(services.begin(), services.end(), [&](const Json &v) {
                return QString::fromStdString(v.get<std::string>()) == serviceId;
            }))
            return SandboxReply::error(400, QStringLiteral("This driver does not drive the chosen service"), QStringLiteral("description"));
        return SandboxReply::json(d["wire"]);
    }
    return SandboxReply::error(404, QStringLiteral("No driver has this code"), QStringLiteral("description"));
}

// ---- geo gateway and places service ----

QList<std::pair<double, const SandboxBackend::Place *>> SandboxBackend::placesByDistance(LatLng point) const
{
    QList<std::pair<double, const Place *>> out;
    out.reserve(m_places.size());
    for (const Place &p : m_places)
        out.append({distanceMetres(point, p.point), &p});
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

Json SandboxBackend::feature(const Place &place, const QString &source, std::optional<double> distanceKm,
                             const std::optional<QString> &sessionToken) const
{
    Json properties = Json::object();
    properties["place_id"] = s(place.id);
    properties["source"] = s(source);
    properties["name"] = s(place.name);
    properties["sessiontoken"] = sessionToken ? Json(s(*sessionToken)) : Json(nullptr);
    properties["distance"] = distanceKm ? Json(std::round(*distanceKm * 1000) / 1000) : Json(nullptr);
    properties["entrances"] = place.entrances;
    return {{"type", "Feature"},
            {"geometry", {{"type", "Point"}, {"coordinates", {place.point.lng, place.point.lat}}}},
            {"properties", properties}};
}

SandboxReply SandboxBackend::reverse(const SandboxRequest &r)
{
    const auto lat = number(r.param(QStringLiteral("lat"))), lng = number(r.param(QStringLiteral("lng")));
    if (!lat || !lng)
        return SandboxReply::error(400, QStringLiteral("lat and lng are required"));
    const auto sorted = placesByDistance({*lat, *lng});
    if (sorted.isEmpty() || sorted.first().first > 20000)
        return SandboxReply::error(404, QStringLiteral("No address near this point"));
    return SandboxReply::json({{"data", feature(*sorted.first().second, QStringLiteral("corvela"), sorted.first().first / 1000, {})}});
}

SandboxReply SandboxBackend::nearby(const SandboxRequest &r)
{
    const auto lat = number(r.param(QStringLiteral("point.lat"))), lng = number(r.param(QStringLiteral("point.lon")));
    if (!lat || !lng)
        return SandboxReply::error(400, QStringLiteral("point.lat and point.lon are required"));
    Json items = Json::array();
    for (const auto &[metres, place] : placesByDistance({*lat, *lng})) {
        if (metres > 1500 || items.size() >= 10)
            break;
        items.push_back(feature(*place, QStringLiteral("corvela"), metres / 1000, {}));
    }
    return SandboxReply::json({{"source", "corvela"}, {"items", items}});
}

SandboxReply SandboxBackend::autocomplete(const SandboxRequest &r)
{
    const QString text = r.param(QStringLiteral("text")).value_or(QString()).trimmed();
    if (text.isEmpty())
        return SandboxReply::error(400, QStringLiteral("text is required"));
    const QString source = r.param(QStringLiteral("source")) == QStringLiteral("google") ? QStringLiteral("google")
                                                                                         : QStringLiteral("corvela");
    const auto focusLat = number(r.param(QStringLiteral("focus.point.lat")));
    const auto focusLng = number(r.param(QStringLiteral("focus.point.lon")));
    QList<std::pair<double, const Place *>> hits;
    for (const Place &p : m_places) {
        if (p.name.contains(text, Qt::CaseInsensitive))
            hits.append({focusLat && focusLng ? distanceMetres({*focusLat, *focusLng}, p.point) : 0.0, &p});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The google source hands out a session token that the detail request echoes.
    const std::optional<QString> session =
        source == QLatin1String("google") ? std::optional(QStringLiteral("sess_%1").arg(++m_serial)) : std::nullopt;
    Json features = Json::array();
    for (const auto &[metres, place] : hits) {
        if (features.size() >= 10)
            break;
        features.push_back(feature(*place, source, focusLat && focusLng ? std::optional(metres / 1000) : std::nullopt, session));
    }
    return SandboxReply::json({{"source_list", {s(source)}}, {"features", features}});
}

SandboxReply SandboxBackend::placeDetail(const SandboxRequest &r)
{
    const QString id = r.param(QStringLiteral("place_id")).value_or(QString());
    const QString address = r.param(QStringLiteral("address")).value_or(QString());
    for (const Place &p : m_places) {
        if ((!id.isEmpty() && p.id == id) || (id.isEmpty() && !address.isEmpty() && p.name == address)) {
            return SandboxReply::json({{"name", s(p.name.section(QLatin1Char(','), 0, 0))},
                                       {"formatted_address", s(p.name)},
                                       {"geometry", {{"location", {{"lat", p.point.lat}, {"lng", p.point.lng}}}}},
                                       {"types", {"point_of_interest", "establishment"}}});
        }
    }
    return SandboxReply::error(404, QStringLiteral("Place not found"));
}

} // namespace corvela::sandbox
