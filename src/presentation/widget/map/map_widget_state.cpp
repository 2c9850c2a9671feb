/*
 * Binds the content a screen owns to a map view: content changes are redrawn as they are
 * signalled, while camera moves stay queued in the content until a view is attached and has had
 * one turn of the event loop. Content and view may come in either order and either may go first,
 * so both are held by QPointer and each setter applies the state gathered so far. A route is drawn
 * whole, or grown in a repeating cycle by a timer that reads a clock. Camera changes come back as
 * cameraMoving at once and cameraMoved after a rest, neither of them while the content is not
 * interactive.
 */
#include "presentation/widget/map/map_widget_state.h"

#include "core/async/detached.h"
#include "core/logger.h"
#include "presentation/utils/map_util.h"
#include "presentation/widget/loading_dialog.h"

#include <QFile>
#include <QJSValue>

#include <cmath>

namespace corvela {

namespace {
const QString kBackgroundLine = QStringLiteral("Polyline_bg");
const QString kRouteLine = QStringLiteral("Polyline_route");
constexpr double kLineWidth = 3;
} // namespace

// The widget's own content is connected for good, so controller() has something to return and to
// draw before any screen sets content and after that content has gone.
MapWidgetState::MapWidgetState(QObject *parent)
    : QObject(parent)
    , m_ownContent(new MapWidgetController(this))
{
    connect(m_ownContent, &MapWidgetController::changed, this, &MapWidgetState::onControllerChanged);
    connect(m_ownContent, &MapWidgetController::cameraRequested, this, &MapWidgetState::runCameraRequests);
    m_routeSteps.setTimerType(Qt::PreciseTimer);
    connect(&m_routeSteps, &QTimer::timeout, this, &MapWidgetState::stepRoute);
}

MapWidgetState::~MapWidgetState()
{
    m_routeSteps.stop();
    m_debouncer.cancel();
    // The content belongs to the screen and can outlive this widget, so its shown flag must be
    // cleared here.
    if (m_content)
        m_content->setShown(false);
}

void MapWidgetState::setContent(MapWidgetController *content)
{
    if (content == m_content)
        return;
    // A content already destroyed reads as null here. Otherwise all of its connections to this
    // object are dropped, so that the old screen can no longer redraw the map.
    if (m_content) {
        disconnect(m_content, nullptr, this, nullptr);
        m_content->setShown(false);
    }
    m_content = content;
    // QObject emits destroyed after its QPointers are cleared, so onControllerChanged then gets
    // the widget's own content from controller() and draws that.
    if (content) {
        connect(content, &MapWidgetController::changed, this, &MapWidgetState::onControllerChanged);
        connect(content, &MapWidgetController::cameraRequested, this, &MapWidgetState::runCameraRequests);
        // A screen that goes first leaves the map empty.
        connect(content, &QObject::destroyed, this, &MapWidgetState::onControllerChanged);
    }
    onControllerChanged();
    runCameraRequests();
    Q_EMIT contentChanged();
}

void MapWidgetState::runCameraRequests()
{
    MapWidgetController *content = controller();
    // Until the view is ready the requests stay in the content, and the content is not marked as
    // shown.
    if (!m_mapView || !m_viewReady)
        return;
    content->setShown(true);
    // The queue is emptied before the loop runs, so a move requested from inside it is picked up
    // by a nested call and none runs twice.
    for (const CameraRequest &request : content->takeCameraRequests()) {
        const CameraUpdate update = uncovered(request.update);
        if (!request.animated) {
            m_mapView->moveCamera(update);
            continue;
        }
        // Only the view and the waiter from here on: the content or this widget may go first.
        startDetached(
            [](QPointer<MapView> view, CameraUpdate update, QPointer<CameraRequestWaiter> waiter) -> QCoro::Task<> {
                // The state comes in as parameters because they are copied into the coroutine
                // frame; captures would live in the lambda object, a temporary that is gone once
                // the call ends.
                if (view) {
                    auto moving = view->animateCamera(update);
                    co_await moving;
                }
                if (waiter)
                    waiter->finish(true);
            }(m_mapView, update, request.waiter));
    }
}

// Turns a box fit into one for the uncovered strip. In a view of 400 by 800 with covers of 100
// above and 300 below, the strip starts at y 100 and is 400 high, and a padding of 120 is cut to
// 100. Other kinds of update pass through unchanged, as does a fit when the covers leave no
// height.
CameraUpdate MapWidgetState::uncovered(const CameraUpdate &update) const
{
    const auto *fit = std::get_if<CameraUpdate::ToBounds>(&update.kind());
    const MapWidgetController *content = controller();
    if (!fit || !m_mapView || (content->coverTop() <= 0 && content->coverBottom() <= 0))
        return update;
    const QSizeF size = m_mapView->size();
    const QRectF seen(0, content->coverTop(), size.width(),
                      size.height() - content->coverTop() - content->coverBottom());
    if (seen.height() <= 0)
        return update;
    // A small part keeps a smaller margin.
    const double padding = std::min(fit->padding, seen.height() / 4);
    // The margin has gone into boundsShownIn, so the new update carries a padding of 0 and does
    // not add it again.
    return CameraUpdate::newLatLngBounds(
        MapUtil::boundsShownIn(fit->bounds, size, seen, padding, MapView::kMinZoom, MapView::kMaxFitZoom), 0);
}

void MapWidgetState::setInitialTarget(const QVariant &target)
{
    if (target == m_initialTarget)
        return;
    // Only stored: the target is read when a view is attached, so a later change does not move a
    // view already there.
    m_initialTarget = target;
    Q_EMIT initialTargetChanged();
}

void MapWidgetState::setNavigator(Navigator *navigator)
{
    if (navigator == m_navigator)
        return;
    m_navigator = navigator;
    Q_EMIT navigatorChanged();
}

void MapWidgetState::setMyLocationEnabled(bool enabled)
{
    if (enabled == m_myLocationEnabled)
        return;
    // Kept here as well as passed on, because setMapView gives the stored value to a view attached
    // later. The location service works the same way.
    m_myLocationEnabled = enabled;
    if (m_mapView)
        m_mapView->setMyLocationEnabled(enabled);
    Q_EMIT myLocationEnabledChanged();
}

void MapWidgetState::setLocationService(LocationService *service)
{
    if (service == m_locationService)
        return;
    m_locationService = service;
    if (m_mapView)
        m_mapView->setLocationService(service);
    Q_EMIT locationServiceChanged();
}

void MapWidgetState::firstFrameShown()
{
    Navigator *navigator = m_navigator;
    if (!navigator)
        return;
    LoadingDialog::show(*navigator);
    // Hidden after the second even when the widget has gone meanwhile.
    QTimer::singleShot(std::chrono::seconds(1), navigator, [] { LoadingDialog::hide(); });
}

CameraPosition MapWidgetState::initialCameraPosition() const
{
    QVariant target = m_initialTarget;
    // A JavaScript object assigned from QML can arrive wrapped in a QJSValue; unwrapped, it
    // becomes the map that the last branch reads.
    if (target.metaType() == QMetaType::fromType<QJSValue>())
        target = target.value<QJSValue>().toVariant();
    LatLng at = kDefaultTarget;
    if (target.canConvert<LatLng>()) {
        at = target.value<LatLng>();
    } else if (target.canConvert<CameraPosition>()) {
        // Only the target is taken: zoom, tilt and bearing of a given position give way to the
        // fixed values returned below.
        at = target.value<CameraPosition>().target;
    } else if (const QVariantMap map = target.toMap(); map.contains(QStringLiteral("latitude"))) {
        bool latOk = false, lngOk = false;
        const double lat = map.value(QStringLiteral("latitude")).toDouble(&latOk);
        // A missing or non-numeric coordinate clears its flag, and then the default target stays
        // whole instead of being mixed with the one good number.
        const double lng = map.value(QStringLiteral("longitude")).toDouble(&lngOk);
        if (latOk && lngOk && std::isfinite(lat) && std::isfinite(lng))
            at = {lat, lng};
    }
    return {at, kZoom, 0, 0};
}

void MapWidgetState::setMapView(MapView *view)
{
    if (view == m_mapView)
        return;
    if (m_mapView)
        disconnect(m_mapView, nullptr, this, nullptr);
    m_mapView = view;
    // The new view has not had its first turn yet, so requests are held back again until the zero
    // timer below fires.
    m_viewReady = false;
    controller()->setShown(false);
    if (view) {
        // The view is set up before cameraPositionChanged is connected, so changes it signals
        // during this placement are not reported as camera moves.
        view->moveCamera(CameraUpdate::newCameraPosition(initialCameraPosition()));
        view->setInteractive(m_isInteractive);
        view->setLocationService(m_locationService);
        view->setMyLocationEnabled(m_myLocationEnabled);
        view->setMarkers(controller()->markers());
        view->setPolylines(m_polylines);
        connect(view, &MapView::cameraPositionChanged, this, &MapWidgetState::onCameraMove);
    }
    Q_EMIT mapViewChanged();
    if (view) {
        applyStyle();
        // The timer remembers which view it was started for: if another has replaced it by then,
        // this one must not mark the newcomer ready.
        QTimer::singleShot(0, this, [this, shown = QPointer<MapView>(view)] {
            if (!shown || shown != m_mapView)
                return;
            m_viewReady = true;
            runCameraRequests();
        });
    }
}

void MapWidgetState::applyStyle()
{
    if (!m_mapView)
        return;
    QFile file(kStyleAsset);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::error(QStringLiteral("Set map style error"), file.errorString());
        return;
    }
    if (const auto failure = m_mapView->setMapStyle(file.readAll()))
        Logger::error(QStringLiteral("Set map style error"), *failure);
}

void MapWidgetState::onCameraMove(const CameraPosition &position)
{
    // Moves made while the content is busy are not reported, and they also drop a rest report
    // still pending from before.
    if (!m_isInteractive) {
        m_debouncer.cancel();
        return;
    }
    Q_EMIT cameraMoving(position);
    QPointer<MapWidgetState> self(this);
    // The position is captured by value. Interactivity is checked again because it may have
    // changed during the delay, and the QPointer covers a widget that has gone.
    m_debouncer.run([self, position] {
        if (self && self->m_isInteractive)
            Q_EMIT self->cameraMoved(position);
    });
}

// The signal does not say what changed, so markers and route are both applied again; a growing
// route therefore starts over on any change of the content.
void MapWidgetState::onControllerChanged()
{
    MapWidgetController *content = controller();
    if (m_mapView)
        m_mapView->setMarkers(content->markers());
    const bool interactive = content->isInteractive();
    if (interactive != m_isInteractive) {
        m_isInteractive = interactive;
        if (!interactive)
            m_debouncer.cancel();
        if (m_mapView)
            m_mapView->setInteractive(interactive);
    }
    drawRoute();
}

void MapWidgetState::drawRoute()
{
    m_routeSteps.stop();
    m_routePoints = controller()->polylinePoints().value_or(QList<LatLng>());
    // No real count equals -1, so showRouteUpTo(0) below is not skipped as already shown.
    m_routeShown = -1;
    m_polylines.clear();
    if (!m_routePoints.isEmpty()) {
        if (controller()->animatePolyline()) {
            showRouteUpTo(0);
            // One step per point, but never more often than a frame: a long line grows by
            // several points a step.
            const qint64 perPoint = kRouteCycle.count() / m_routePoints.size();
            // With 100 points a step comes every 50 ms; with 1000 the share would be 5 ms and is
            // raised to 16.
            m_routeSteps.setInterval(int(std::max<qint64>(16, perPoint)));
            m_routeClock.start();
            m_routeSteps.start();
            return;
        }
        m_polylines = {MapPolyline{kBackgroundLine, m_routePoints, kRouteColor, kLineWidth, 0}};
    }
    // Also reached with no points, when the empty list takes the previous line off the view.
    if (m_mapView)
        m_mapView->setPolylines(m_polylines);
}

void MapWidgetState::stepRoute()
{
    // From the clock, so that late steps do not slow the line down; it starts again each cycle.
    const qint64 cycle = kRouteCycle.count();
    // At 6250 ms the cycle is 1250 ms in, a part of 0.25, so a route of 40 points shows its first
    // 10.
    const double part = double(m_routeClock.elapsed() % cycle) / double(cycle);
    showRouteUpTo(int(std::lround(part * double(m_routePoints.size()))));
}

void MapWidgetState::showRouteUpTo(int count)
{
    count = std::clamp(count, 0, int(m_routePoints.size()));
    // Several timer steps can round to the same count, and the view is not given the same lines
    // again.
    if (count == m_routeShown)
        return;
    m_routeShown = count;
    m_polylines = {MapPolyline{kBackgroundLine, m_routePoints, kRouteBackgroundColor, kLineWidth, 0},
                   MapPolyline{kRouteLine, m_routePoints.first(count), kRouteColor, kLineWidth, 0}};
    if (m_mapView)
        m_mapView->setPolylines(m_polylines);
}

} // namespace corvela
