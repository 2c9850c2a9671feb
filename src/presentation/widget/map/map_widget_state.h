#pragma once
// The C++ side of MapWidget.qml: shows the content its screen gives it (a MapWidgetController the
// screen owns; an empty one of its own until then) on the map view once the view exists: the
// markers, the route line, the interactivity and the camera moves asked for meanwhile; and turns
// the view's stream of camera changes into reports.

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
    // What the map shows; unset (or gone): nothing.
    Q_PROPERTY(corvela::MapWidgetController *content READ controller WRITE setContent NOTIFY contentChanged FINAL)
    Q_PROPERTY(corvela::MapView *mapView READ mapView WRITE setMapView NOTIFY mapViewChanged FINAL)
    // A LatLng or a {latitude, longitude} object; anything else means the default target.
    Q_PROPERTY(QVariant initialTarget READ initialTarget WRITE setInitialTarget NOTIFY initialTargetChanged FINAL)
    // Where the loading indicator is shown while the map first settles; none when unset.
    Q_PROPERTY(corvela::Navigator *navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged FINAL)
    // Whether the map view shows the device-location dot.
    Q_PROPERTY(bool myLocationEnabled READ isMyLocationEnabled WRITE setMyLocationEnabled NOTIFY
                   myLocationEnabledChanged FINAL)
    // Where the map view's device-location dot comes from; no dot when unset.
    Q_PROPERTY(corvela::LocationService *locationService READ locationService WRITE setLocationService NOTIFY
                   locationServiceChanged FINAL)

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

    // The content shown: the screen's, or the empty one of the widget's own.
    MapWidgetController *controller() const { return m_content ? m_content.data() : m_ownContent; }
    void setContent(MapWidgetController *content);
    MapView *mapView() const { return m_mapView; }
    // Attaches the created view: places the camera, draws the content, applies the map style, and
    // at the next turn (once the view has its size) runs the camera moves asked for meanwhile.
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
    void contentChanged();
    void cameraMoving(const corvela::CameraPosition &position);
    void cameraMoved(const corvela::CameraPosition &position);

private:
    void onControllerChanged();
    void runCameraRequests();
    // A box to fit goes into the part of the view the content's cover leaves free.
    CameraUpdate uncovered(const CameraUpdate &update) const;
    void onCameraMove(const CameraPosition &position);
    void drawRoute();
    void showRouteUpTo(int count);
    void stepRoute();
    void applyStyle();

    MapWidgetController *m_ownContent;
    QPointer<MapWidgetController> m_content;
    QPointer<MapView> m_mapView;
    // The view has had its first turn: camera moves run as they are asked for.
    bool m_viewReady = false;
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
