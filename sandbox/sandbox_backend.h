#pragma once
// The stand-in back ends together: the ride API, the geocoding gateway, the places service and
// the arrival-time estimator, sharing one signed-in user. It knows nothing of HTTP transport;
// SandboxServer feeds it.

#include "arrival_times.h"
#include "geocoding_gateway.h"
#include "place_catalogue.h"
#include "places_service.h"
#include "ride_api.h"
#include "sandbox_session.h"

namespace corvela::sandbox {

class SandboxBackend
{
public:
    // Loads the fixtures (":/sandbox/fixtures/*.json", or `fixtureDir` when given). Throws
    // std::runtime_error naming a broken fixture.
    explicit SandboxBackend(const QString &fixtureDir = {});
    SandboxBackend(const SandboxBackend &) = delete;
    SandboxBackend &operator=(const SandboxBackend &) = delete;

    // The answer of the back end that owns the path; nothing when none does.
    std::optional<SandboxReply> handle(const SandboxRequest &request);

    // Every access token issued so far stops working; refresh tokens keep working.
    int expireTokens() { return m_session.expireTokens(); }
    // The token pair the host should hand the module now.
    QString currentToken() const { return m_session.currentToken(); }
    QString currentRefreshToken() const { return m_session.currentRefreshToken(); }
    QString userMobile() const { return QString::fromStdString(m_session.user().value("mobile", std::string())); }
    QString placesKey() const { return m_session.placesKey(); }
    QString geocodingKey() const { return m_session.geocodingKey(); }
    bool setOrderStatus(const QString &orderId, const QString &status)
    {
        return m_rides.setOrderStatus(orderId, status);
    }

private:
    SandboxSession m_session;
    RideApi m_rides;
    PlaceCatalogue m_places;
    GeocodingGateway m_geocoding;
    PlacesService m_placesService;
    ArrivalTimes m_arrivalTimes;
};

} // namespace corvela::sandbox
