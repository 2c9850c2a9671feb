#pragma once
// The controller of the home screen, the module's first screen: where to go (the destination
// box, the three newest recent places, the saved places), a pending order to resume, the host's
// create-order request and the ongoing-order dialog. It stays at the bottom of the stack.

#include "presentation/blocs/home/home_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/view/screen_home/recent_place_list_model.h"
#include "presentation/view/screen_home/saved_place_item_list_model.h"
#include "presentation/widget/route_stop_list_model.h"

#include <QObject>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace corvela {

class HomeScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    // At most three, newest first.
    Q_PROPERTY(corvela::RecentPlaceListModel *recentPlaces READ recentPlaces CONSTANT FINAL)
    // The saved places followed by the add items.
    Q_PROPERTY(corvela::SavedPlaceItemListModel *savedPlaces READ savedPlaces CONSTANT FINAL)
    // The pending-order card: shown once an order was delivered, with its stops, service and price.
    Q_PROPERTY(
        bool hasPendingOrder READ hasPendingOrder NOTIFY pendingOrderChanged BINDABLE bindableHasPendingOrder FINAL)
    Q_PROPERTY(QString pendingServiceName READ pendingServiceName NOTIFY pendingOrderChanged BINDABLE
                   bindablePendingServiceName FINAL)
    Q_PROPERTY(QString pendingPrice READ pendingPrice NOTIFY pendingOrderChanged BINDABLE bindablePendingPrice FINAL)
    Q_PROPERTY(corvela::RouteStopListModel *pendingStops READ pendingStops CONSTANT FINAL)
public:
    // `storeKept` false: the record store could not be opened, which the screen says once as it
    // starts (recent places and the pending order cannot be kept; booking still works).
    HomeScreen(ScreenContext context, std::shared_ptr<HomeCubit> cubit, bool storeKept = true);
    ~HomeScreen() override;

    static QUrl view();
    // Starts the loads, installs the host-call handler and reports the screen (once the route is
    // on the stack, so that a dialog or a route opened from here lands above it).
    void start();
    // The application came back to the foreground: the current location is looked up again.
    void applicationStateChanged(Qt::ApplicationState state);

    RecentPlaceListModel *recentPlaces() { return &m_recentPlaces; }
    SavedPlaceItemListModel *savedPlaces() { return &m_savedItems; }
    RouteStopListModel *pendingStops() { return &m_pendingStops; }
    bool hasPendingOrder() const { return m_hasPendingOrder; }
    QBindable<bool> bindableHasPendingOrder() { return &m_hasPendingOrder; }
    QString pendingServiceName() const { return m_pendingServiceName; }
    QBindable<QString> bindablePendingServiceName() { return &m_pendingServiceName; }
    QString pendingPrice() const { return m_pendingPrice; }
    QBindable<QString> bindablePendingPrice() { return &m_pendingPrice; }
    const std::optional<RouteStop> &currentLocation() const { return m_currentLocation; }

    // The round back button: the module closes.
    Q_INVOKABLE void back();
    // The "where are you going" box.
    Q_INVOKABLE void selectDestination();
    // A tap on the recent place in `row`.
    Q_INVOKABLE void selectRecentPlace(int row);
    // A tap on the item in `row` of the saved places: a place is a destination, an add item
    // opens the add screen with its name.
    Q_INVOKABLE void selectSavedItem(int row);
    // The saved places header: the whole list.
    Q_INVOKABLE void showSavedPlaceList();
    // The pending-order card or one of its stops.
    Q_INVOKABLE void resumePendingOrder();

Q_SIGNALS:
    void pendingOrderChanged();

private:
    void onState(const HomeState &state);
    void setRecentPlaces(QList<RouteStop> places);
    void setPendingOrder(const PendingOrder &order);
    void rebuildSavedItems();
    void openCreateOrderRequest(const QList<std::optional<RouteStop>> &slots);
    void onDestinationTap(const std::optional<RouteStop> &stop);
    QCoro::Task<> showSavedLocation(std::optional<QString> name);
    QCoro::Task<> showSavedLocationList();
    QString iconFor(const std::optional<QString> &name) const;

    ScreenContext m_context;
    std::shared_ptr<HomeCubit> m_cubit;
    QList<SavePlace> m_savedPlaceList;
    std::optional<RouteStop> m_currentLocation;
    std::optional<PendingOrder> m_pendingOrder;
    bool m_wasInBackground = false;
    bool m_heardState = false;
    bool m_storeKept = true;
    RecentPlaceListModel m_recentPlaces;
    SavedPlaceItemListModel m_savedItems;
    RouteStopListModel m_pendingStops;
    Q_OBJECT_BINDABLE_PROPERTY(HomeScreen, bool, m_hasPendingOrder, &HomeScreen::pendingOrderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HomeScreen, QString, m_pendingServiceName, &HomeScreen::pendingOrderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HomeScreen, QString, m_pendingPrice, &HomeScreen::pendingOrderChanged)
    std::unique_ptr<BlocListenerWidget<HomeCubit>> m_listener;
};

} // namespace corvela
