#pragma once
// The map view: a Web Mercator map drawn by the scene graph, with raster tiles or the drawn
// stand-in city, markers, route lines and the device-location dot. The camera follows drag,
// pinch and wheel input and programmatic moves; every change of it is reported. This class
// holds the camera and the content; MapGestures reads the input and MapScene draws.

#include "presentation/widget/map/camera_position.h"
#include "presentation/widget/map/camera_update.h"
#include "presentation/widget/map/map_gestures.h"
#include "presentation/widget/map/map_marker.h"
#include "presentation/widget/map/map_polyline.h"
#include "presentation/widget/map/map_scene.h"
#include "presentation/widget/map/map_style.h"
#include "presentation/widget/map/stand_in_city.h"

#include "core/platform/location_service.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>

#include <chrono>
#include <memory>
#include <optional>

namespace corvela {

class MapTileSource;

// Signals the end of one camera animation to the caller awaiting it. Owned by that caller, so
// the end can still be delivered after the view has gone.
class CameraMoveWaiter : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

class MapView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvela::CameraPosition cameraPosition READ cameraPosition NOTIFY cameraPositionChanged FINAL)
    Q_PROPERTY(bool interactive READ isInteractive WRITE setInteractive NOTIFY interactiveChanged FINAL)
    Q_PROPERTY(bool myLocationEnabled READ isMyLocationEnabled WRITE setMyLocationEnabled NOTIFY
                   myLocationEnabledChanged FINAL)
    // Where the device-location dot comes from; no dot without one.
    Q_PROPERTY(corvela::LocationService *locationService READ locationService WRITE setLocationService NOTIFY
                   locationServiceChanged FINAL)

public:
    static constexpr double kMinZoom = 10;
    // Fitting a box never zooms in further than this (a single point would need an endless zoom).
    static constexpr double kMaxFitZoom = 21;
    static constexpr std::chrono::milliseconds kDefaultAnimation{500};

    explicit MapView(QQuickItem *parent = nullptr);
    ~MapView() override;

    CameraPosition cameraPosition() const;
    // Moves the camera at once; a running camera animation ends.
    void moveCamera(const CameraUpdate &update);
    // Moves the camera smoothly; completes when the move ends, also when a gesture or another
    // move interrupts it or the view goes away.
    QCoro::Task<> animateCamera(const CameraUpdate &update, std::chrono::milliseconds duration = kDefaultAnimation);

    const QList<MapMarker> &markers() const { return m_markers; }
    void setMarkers(QList<MapMarker> markers);
    const QList<MapPolyline> &polylines() const { return m_polylines; }
    void setPolylines(QList<MapPolyline> polylines);

    // Applies a style document (see MapStyle). On failure the current style stays and the
    // reason is returned.
    std::optional<QString> setMapStyle(const QByteArray &document);
    const MapStyle &mapStyle() const { return m_style; }

    // Raster tiles from an XYZ template; empty shows the drawn ground. By default the view reads
    // the settings (map_tile_url, map_tile_cache_dir) when it is created.
    void setTileSource(const QString &urlTemplate, const QString &cacheDirectory);

    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive);
    bool isMyLocationEnabled() const { return m_myLocationEnabled; }
    void setMyLocationEnabled(bool enabled);
    LocationService *locationService() const { return m_locationService; }
    void setLocationService(LocationService *service);

    // Screen point (logical pixels in this item) of a position, on the world copy nearest the
    // camera, and back.
    QPointF toScreen(const LatLng &position) const;
    LatLng fromScreen(const QPointF &point) const;

Q_SIGNALS:
    void cameraPositionChanged(const corvela::CameraPosition &position);
    void interactiveChanged();
    void myLocationEnabledChanged();
    void locationServiceChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Camera
    {
        QPointF center; // world coordinates
        double zoom = kMinZoom;
    };

    void setCamera(Camera camera);
    Camera targetCamera(const CameraUpdate &update) const;
    void endCameraAnimation();
    void stopMotion(); // ends camera animation and fling
    void panBy(const QPointF &delta);
    void zoomAround(const QPointF &point, double newZoom);
    void connectLocationService();
    QCoro::Task<> askDevicePosition(QPointer<LocationService> service);
    // Draws the ground again (tiles chosen and names placed anew) and everything over it.
    void redraw();
    // Draws the markers and the device dot again.
    void redrawOverlays();

    Camera m_camera;
    bool m_interactive = true;
    bool m_myLocationEnabled = false;
    MapStyle m_style;

    QList<MapMarker> m_markers;
    QList<MapPolyline> m_polylines;
    QList<QList<QPointF>> m_projectedLines; // world coordinates of m_polylines

    std::unique_ptr<MapTileSource> m_tiles;
    StandInCity m_standIn;       // the ground when there is no tile server
    QList<TileQuad> m_tileQuads; // chosen in updatePolish
    QList<StandInCity::Label> m_labels;
    // Layers to update at the next frame (the route lines see for themselves).
    bool m_groundChanged = true;
    bool m_overlaysChanged = true;
    bool m_tileSourceSet = false;

    QPointer<LocationService> m_locationService;
    QMetaObject::Connection m_locationConnection;
    std::optional<DevicePosition> m_devicePosition;

    // Camera animation
    QVariantAnimation m_animation;
    Camera m_animationFrom;
    Camera m_animationTo;
    QPointer<CameraMoveWaiter> m_animationWaiter;

    MapGestures m_gestures;
};

} // namespace corvela
