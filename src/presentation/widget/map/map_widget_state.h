#pragma once
// The C++ side of MapWidget.qml: owns the widget's MapWidgetController, hands it and the map
// view to the owner once the view exists, mirrors the controller's markers and route line onto
// the view, and turns the view's stream of camera changes into reports.

#include "presentation/widget/map/camera_position.h"
#include "presentation/widget/map/map_polyline.h"
#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/map_widget_controller.h"

#include "config/routes/navigator.h"
#include "core/debouncer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class MapWidgetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvela::MapWidgetController *controller READ controller CONSTANT)
    Q_PROPERTY(corvela::MapView *mapView READ mapView WRITE setMapView NOTIFY mapViewChanged)
    // A LatLng or a {latitude, longitude} object; anything else means the default target.
    Q_PROPERTY(QVariant initialTarget READ initialTarget WRITE setInitialTarget NOTIFY initialTargetChanged)
    // Where the loading indicator is shown while the map first settles; none when unset.
    Q_PROPERTY(corvela::Navigator *navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    // Whether the map view shows the device-location dot.
    Q_PROPERTY(
        bool myLocationEnabled READ isMyLocationEnabled WRITE setMyLocationEnabled NOTIFY myLocationEnabledChanged)
    // Where the map view's device-location dot comes from; no dot when unset.
    Q_PROPERTY(corvela::LocationService *locationService READ locationService WRITE setLocationService NOTIFY
                   locationServiceChanged)

public:
    static constexpr double kZoom = 18;
    static constexpr LatLng kDefaultTarget{10.769556570699754, 106.66369722678648};
    static constexpr std::chrono::milliseconds kRouteCycle{5000};
    static constexpr std::chrono::milliseconds kRestDelay{500};
    static inline const QString kStyleAsset = QStringLiteral(":/res/map/map_style.json");
    static inline const QColor kRouteColor{0x14, 0x22, 0x46};
    static inline const QColor kRouteBackgroundColor{0xA2, 0xA9, 0xB0};

    explicit MapWidgetState(QObject *parent = nullptr);
    ~MapWidgetState() override;

    MapWidgetController *controller() const { return m_controller; }
    MapView *mapView() const { return m_mapView; }
    // Attaches the created view: places the camera, draws what the controller holds, reports
    // `mapCreated`, then applies the map style.
    void setMapView(MapView *view);
    QVariant initialTarget() const { return m_initialTarget; }
    void setInitialTarget(const QVariant &target);
    CameraPosition initialCameraPosition() const;
    Navigator *navigator() const { return m_navigator; }
    void setNavigator(Navigator *navigator);
    bool isMyLocationEnabled() const { return m_myLocationEnabled; }
    void setMyLocationEnabled(bool enabled);
    LocationService *locationService() const { return m_locationService; }
    void setLocationService(LocationService *service);
    // The widget's first frame is on screen: the loading indicator shows for a second while the
    // map view appears.
    Q_INVOKABLE void firstFrameShown();

    // Whether "Polyline_route" is growing along the route.
    bool isRouteAnimating() const { return m_routeSteps.isActive(); }

Q_SIGNALS:
    void mapViewChanged();
    void initialTargetChanged();
    void navigatorChanged();
    void myLocationEnabledChanged();
    void locationServiceChanged();
    void mapCreated(corvela::MapView *mapView, corvela::MapWidgetController *controller);
    void cameraMoving(const corvela::CameraPosition &position);
    void cameraMoved(const corvela::CameraPosition &position);

private:
    void onControllerChanged();
    void onCameraMove(const CameraPosition &position);
    void drawRoute();
    void showRouteUpTo(int count);
    void stepRoute();
    void applyStyle();

    MapWidgetController *m_controller;
    QPointer<MapView> m_mapView;
    QVariant m_initialTarget;
    QPointer<Navigator> m_navigator;
    bool m_myLocationEnabled = false;
    QPointer<LocationService> m_locationService;
    bool m_isInteractive = true;
    QList<MapPolyline> m_polylines;
    QList<LatLng> m_routePoints;
    int m_routeShown = -1;
    // The line grows a point at a time: it is stepped at that pace, not at the frame rate.
    QTimer m_routeSteps;
    QElapsedTimer m_routeClock;
    Debouncer m_debouncer{kRestDelay};
};

} // namespace corvela
