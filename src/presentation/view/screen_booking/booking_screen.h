#pragma once
// The controller of the booking screen: starts the booking of its route (or of an existing order
// once its detail arrives), draws the stops, the route line and the camera on the map, holds the
// top controls (back, the passenger pill, the stop card) and reacts to every state of its
// BookingCubit. The bottom panel is its BookingPanel.

#include "domain/entities/booking_params.h"
#include "presentation/blocs/booking/booking_cubit.h"
#include "presentation/view/screen_booking/booking_panel.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/map/map_widget_controller.h"
#include "presentation/widget/route_stop_list_model.h"

#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace corvela {

class BookingScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    // A BookingState has arrived: the map and its controls replace the grey start area.
    Q_PROPERTY(bool hasBooking READ hasBooking NOTIFY hasBookingChanged BINDABLE bindableHasBooking FINAL)
    // The pickup as {latitude, longitude}; nothing without stops.
    Q_PROPERTY(QVariant initialTarget READ initialTarget NOTIFY hasBookingChanged FINAL)
    // The map shows after this delay (kMapDelay).
    Q_PROPERTY(int mapDelayMilliseconds READ mapDelayMilliseconds CONSTANT FINAL)
    // What the map shows: the stops' markers, the route line, the camera fitted to them.
    Q_PROPERTY(corvela::MapWidgetController *map READ map CONSTANT FINAL)
    Q_PROPERTY(bool hasPassenger READ hasPassenger NOTIFY passengerChanged BINDABLE bindableHasPassenger FINAL)
    // "other_booking", or "for_other_booking_format" with the passenger's (shortened) name.
    Q_PROPERTY(QString passengerText READ passengerText NOTIFY passengerChanged BINDABLE bindablePassengerText FINAL)
    Q_PROPERTY(corvela::RouteStopListModel *stops READ stops CONSTANT FINAL)
    // Fewer than 3 stops: the add button; otherwise the switch button.
    Q_PROPERTY(bool canAddStop READ canAddStop NOTIFY canAddStopChanged BINDABLE bindableCanAddStop FINAL)
    Q_PROPERTY(corvela::BookingPanel *panel READ panel CONSTANT FINAL)
    // The panel is a sheet that the rider drags down to its compact height (the service and the
    // buttons) to see more of the map, and up again.
    Q_PROPERTY(
        bool panelCollapsed READ panelCollapsed NOTIFY panelCollapsedChanged BINDABLE bindablePanelCollapsed FINAL)

public:
    // The map view is made this long after the booking has started.
    static constexpr std::chrono::milliseconds kMapDelay{1000};
    static constexpr double kCameraPadding = 56;
    static constexpr int kPassengerNameLength = 12;
    // A drag of the panel's handle by less than this is a tap (it toggles the sheet).
    static constexpr double kSheetDragThreshold = 24;

    BookingScreen(ScreenContext context, std::shared_ptr<BookingCubit> cubit, BookingParams params);
    ~BookingScreen() override;

    static QUrl view();
    // The start: invalid parameters close the screen; otherwise the ongoing-order check, then the
    // booking (or the order's detail first).
    void start();

    bool hasBooking() const { return m_hasBooking; }
    QBindable<bool> bindableHasBooking() { return &m_hasBooking; }
    QVariant initialTarget() const;
    int mapDelayMilliseconds() const { return int(kMapDelay.count()); }
    MapWidgetController *map() { return &m_map; }
    bool hasPassenger() const { return m_hasPassenger; }
    QBindable<bool> bindableHasPassenger() { return &m_hasPassenger; }
    QString passengerText() const { return m_passengerText; }
    QBindable<QString> bindablePassengerText() { return &m_passengerText; }
    RouteStopListModel *stops() { return &m_stopRows; }
    bool canAddStop() const { return m_canAddStop; }
    QBindable<bool> bindableCanAddStop() { return &m_canAddStop; }
    BookingPanel *panel() { return &m_panel; }
    bool panelCollapsed() const { return m_panelCollapsed; }
    QBindable<bool> bindablePanelCollapsed() { return &m_panelCollapsed; }

    // The stops the markers were drawn from: the very list the order info holds.
    const SharedRouteStops &routeStops() const { return m_stops; }

    // The pill's text for a passenger's name: the first 12 characters and "..." when longer.
    static QString shortPassengerName(const QString &name);

    // The back button: back to route editing with the same stops.
    Q_INVOKABLE void back();
    // The passenger pill: who the ride is for.
    Q_INVOKABLE void tapPassenger();
    // The pill's close button: asks before removing the passenger.
    Q_INVOKABLE void removePassenger();
    // A stop row: route editing at that row.
    Q_INVOKABLE void editStop(int index);
    // The add button: route editing at a new empty third slot.
    Q_INVOKABLE void addStop();
    // The switch button: the two drop-offs exchange places.
    Q_INVOKABLE void switchStops();
    // The panel's handle let go after a drag of `dy` pixels (down is positive): down collapses the
    // sheet, up expands it, a mere tap toggles it.
    Q_INVOKABLE void panelHandleReleased(qreal dy);
    Q_INVOKABLE void togglePanel();
    // What covers the map view now, in its own pixels: the top controls (`top` from its top edge)
    // and the panel (`bottom` from its bottom edge). The camera fits the route into the rest.
    Q_INVOKABLE void setMapCover(qreal top, qreal bottom);

Q_SIGNALS:
    void hasBookingChanged();
    void passengerChanged();
    void canAddStopChanged();
    void panelCollapsedChanged();

private:
    void onState(const BookingCubitState &state);
    void onBookingState(const BookingState &state);
    void startBooking(const QList<RouteStop> &stops);
    void drawMarkers();
    // Fits the camera around the markers and `extraPoints`.
    void fitCamera(const QList<LatLng> &extraPoints);
    void drawRouteLine(const std::optional<EstimatedFee> &fee);
    void clearRouteLine();
    QCoro::Task<> editStops(QList<std::optional<RouteStop>> stops, int index);
    QCoro::Task<> choosePassenger(std::optional<ForOtherBookingInfo> current);

    ScreenContext m_context;
    std::shared_ptr<BookingCubit> m_cubit;
    BookingParams m_params;
    SharedRouteStops m_stops = std::make_shared<QList<RouteStop>>();
    QList<LatLng> m_markerPositions;
    RouteStopListModel m_stopRows;
    BookingPanel m_panel;
    MapWidgetController m_map;
    // The route line's points of the last fit, fitted again when the map's cover changes.
    QList<LatLng> m_routeLinePoints;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BookingScreen, bool, m_hasBooking, false, &BookingScreen::hasBookingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BookingScreen, bool, m_hasPassenger, false, &BookingScreen::passengerChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BookingScreen, QString, m_passengerText, &BookingScreen::passengerChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BookingScreen, bool, m_canAddStop, true, &BookingScreen::canAddStopChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BookingScreen, bool, m_panelCollapsed, false,
                                         &BookingScreen::panelCollapsedChanged)
    std::unique_ptr<BlocListenerWidget<BookingCubit>> m_listener;
};

} // namespace corvela
