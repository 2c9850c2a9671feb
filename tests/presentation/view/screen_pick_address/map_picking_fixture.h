#pragma once
// A map picking screen over stand-in lookups, opened in a screen rig with a map view of its own
// (no window): places near a point, with entrances, and distances measured on the map's own
// geodesic.

#include "core/geometry/geo_math.h"
#include "presentation/blocs/pick_address/pick_address_cubit.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_pick_address/map_address_screen.h"
#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/map_widget_controller.h"
#include "presentation/widget/map/map_widget_state.h"
#include "support/screen_rig.h"

#include <QTest>

namespace corvela::test {

inline constexpr double kLat = 10.7769, kLng = 106.7009;

// The latitude `meters` north of (lat, lng), found on the geodesic distance itself.
inline double northBy(double lat, double lng, double meters)
{
    double lo = lat, hi = lat + 0.01;
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        (GeoMath::distance(lat, lng, mid, lng) < meters ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

inline Entrance entranceAt(const QString &shortName, double lat, double lng)
{
    return Entrance{shortName + QStringLiteral(" entrance"), shortName, {lat, lng}, false};
}

inline Feature featureAt(const QString &name, double lat, double lng, QList<Entrance> entrances = {})
{
    Feature f;
    f.geometry = Geometry{QStringLiteral("Point"), {lng, lat}};
    f.properties.name = name + QStringLiteral(", District 1");
    f.properties.source = QStringLiteral("corvela");
    if (!entrances.isEmpty())
        f.properties.entrances = entrances;
    return f;
}

inline RouteStop stopAt(const QString &name, double lat, double lng)
{
    return RouteStop(name + QStringLiteral(", District 1"), lat, lng, name);
}

struct MapPicking
{
    ScreenRig rig;
    std::shared_ptr<FakeGeoLocation> geo = std::make_shared<FakeGeoLocation>();
    std::shared_ptr<FakeNearBy> nearBy = std::make_shared<FakeNearBy>();
    // The map widget's side: shows the screen's map content on a view.
    MapWidgetState shownMap;
    MapView mapView;
    MapWidgetController *controller = nullptr;

    std::shared_ptr<PickAddressCubit> cubit(Route &route)
    {
        return route.addStateHolder(std::make_shared<PickAddressCubit>(nearBy, geo));
    }

    QStringList markerIds() const
    {
        QStringList ids;
        for (const MapMarker &m : controller->markers())
            ids.append(m.id);
        return ids;
    }

    LatLng camera() const { return mapView.cameraPosition().target; }

    // Shows the screen's map as its widget does, and lets the screen's start delay pass.
    void show(MapAddressScreen *screen)
    {
        controller = screen->map();
        shownMap.setContent(controller);
        shownMap.setMapView(&mapView);
        QTest::qWait(int(MapAddressScreen::kMapDelay.count()) + 50);
    }
};

// Within a centimetre: camera targets go through the map projection and back.
inline bool near(const LatLng &a, const LatLng &b)
{
    return GeoMath::distance(a.latitude, a.longitude, b.latitude, b.longitude) < 0.01;
}

} // namespace corvela::test
