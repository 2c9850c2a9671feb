#pragma once
// The stand-in ride back end, geo gateway, places service and arrival-time estimator: answers
// requests from the fixtures and from what earlier requests created (orders, saved places,
// tokens). It knows nothing of HTTP transport; SandboxServer feeds it.

#include "geo_math.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvela::sandbox {

using Json = nlohmann::ordered_json;

struct SandboxRequest
{
    QByteArray method;
    QStringList segments; // the decoded path segments, after any mount prefix
    QList<std::pair<QString, QString>> query; // decoded, in order
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QString> param(const QString &key) const;
    QByteArray header(const QByteArray &name) const;
};

struct SandboxReply
{
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    static SandboxReply json(const Json &value, int status = 200);
    static SandboxReply error(int status, const QString &message, const QString &field = QStringLiteral("message"));
};

class SandboxBackend
{
public:
    // Loads the fixtures (":/sandbox/fixtures/*.json", or `fixtureDir` when given). Throws
    // std::runtime_error naming a broken fixture.
    explicit SandboxBackend(const QString &fixtureDir = {});

    // The answer for a routed request; nothing when no endpoint has this path.
    std::optional<SandboxReply> handle(const SandboxRequest &request);

    // Every access token issued so far stops working; refresh tokens keep working.
    int expireTokens();
    // The token pair the host should hand the module now.
    QString currentToken() const { return m_currentToken; }
    QString currentRefreshToken() const { return m_currentRefresh; }
    QString userMobile() const { return QString::fromStdString(m_user.value("mobile", std::string())); }
    QString placesKey() const;
    QString geocodingKey() const;
    bool setOrderStatus(const QString &orderId, const QString &status);

private:
    struct Place
    {
        QString id;
        QString name;
        LatLng point;
        Json entrances;
    };
    struct Order
    {
        QString id;
        QString serviceId;
        QString status;
        Json paymentMethod;
        Json path;
    };
    struct Promo
    {
        Json wire;
        std::optional<QString> refusal; // why it cannot apply, or nothing
        qint64 discount = 0;
    };

    // Ride API
    SandboxReply refreshToken(const SandboxRequest &r);
    SandboxReply serviceTypes(const SandboxRequest &r);
    SandboxReply estimate(const SandboxRequest &r);
    SandboxReply createOrder(const SandboxRequest &r);
    SandboxReply orderList(const SandboxRequest &r);
    SandboxReply orderDetail(const QString &id);
    SandboxReply nearbySuppliers(const SandboxRequest &r);
    SandboxReply eta(const SandboxRequest &r);
    SandboxReply paymentMethods();
    SandboxReply promotionList(const SandboxRequest &r);
    SandboxReply promotion(const QString &code);
    SandboxReply savedPlaces();
    SandboxReply addSavedPlace(const SandboxRequest &r);
    SandboxReply bookNowDriver(const QString &code, const SandboxRequest &r);
    // Geo gateway and places
    SandboxReply reverse(const SandboxRequest &r);
    SandboxReply nearby(const SandboxRequest &r);
    SandboxReply autocomplete(const SandboxRequest &r);
    SandboxReply placeDetail(const SandboxRequest &r);

    bool authorised(const SandboxRequest &r) const;
    QString cityAt(LatLng point) const;
    const Json *service(const QString &id) const;
    bool serviceOffered(const Json &service, LatLng point) const;
    qint64 fare(const Json &service, double metres, const Json &requests) const;
    Promo checkPromo(const QString &code, const QString &serviceId, const QString &payment, qint64 orderFee) const;
    Json feature(const Place &place, const QString &source, std::optional<double> distanceKm,
                 const std::optional<QString> &sessionToken) const;
    QList<std::pair<double, const Place *>> placesByDistance(LatLng point) const;
    QString issueToken();
    QString issueRefresh();

    Json m_user;
    Json m_services;
    Json m_paymentMethods;
    Json m_promos;
    Json m_drivers;
    Json m_savedPlaces; // wire objects, newest last
    QList<Place> m_places;
    QList<Order> m_orders;
    QSet<QString> m_validTokens;
    QSet<QString> m_validRefresh;
    QString m_currentToken;
    QString m_currentRefresh;
    int m_serial = 0;
};

} // namespace corvela::sandbox
