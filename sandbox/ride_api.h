#pragma once
// The stand-in ride API: token refresh, services and prices, orders, payment methods,
// promotions, saved places and the drivers nearby or found by their book-now code. It answers
// from the fixtures and from what earlier requests created.

#include "route_table.h"
#include "sandbox_session.h"

namespace corvela::sandbox {

class RideApi
{
public:
    // Throws std::runtime_error naming a broken fixture.
    RideApi(SandboxSession &session, const QString &fixtureDir);

    // Token refresh, which needs no access token.
    const RouteTable &openRoutes() const { return m_openRoutes; }
    const RouteTable &routes() const { return m_routes; }
    bool setOrderStatus(const QString &orderId, const QString &status);

private:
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

    SandboxReply refreshToken(const SandboxRequest &r);
    SandboxReply serviceTypes(const SandboxRequest &r);
    SandboxReply estimate(const SandboxRequest &r);
    SandboxReply createOrder(const SandboxRequest &r);
    SandboxReply orderList(const SandboxRequest &r);
    SandboxReply orderDetail(const QString &id);
    SandboxReply nearbySuppliers(const SandboxRequest &r);
    SandboxReply paymentMethods();
    SandboxReply promotionList(const SandboxRequest &r);
    SandboxReply promotion(const QString &code);
    SandboxReply savedPlaces();
    SandboxReply addSavedPlace(const SandboxRequest &r);
    SandboxReply bookNowDriver(const QString &code, const SandboxRequest &r);

    QString cityAt(LatLng point) const;
    const Json *service(const QString &id) const;
    bool serviceOffered(const Json &service, LatLng point) const;
    qint64 fare(const Json &service, double metres, const Json &requests) const;
    Promo checkPromo(const QString &code, const QString &serviceId, const QString &payment, qint64 orderFee) const;

    SandboxSession &m_session;
    Json m_services;
    Json m_paymentMethods;
    Json m_promos;
    Json m_drivers;
    Json m_savedPlaces; // wire objects, newest last
    QList<Order> m_orders;
    RouteTable m_openRoutes;
    RouteTable m_routes;
};

} // namespace corvela::sandbox
