/*
 * Runs the home screen: it starts the loads, turns each HomeState into list models and card
 * properties, and routes taps to the next screen. Data arrives through onState, called by the
 * listener made in the constructor and once by start if nothing was heard before. Destinations
 * from the box, the recent places and the saved places meet in onDestinationTap, which chooses
 * between confirming the trip and editing the route. The two coroutines open a screen, wait for
 * its result and then update the saved places or go on to a destination.
 */
#include "presentation/view/screen_home/home_screen.h"

#include "core/platform/app_lifecycle.h"

#include "config/routes/add_location_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/logger.h"
#include "domain/entities/booking_params.h"
#include "native_channel/native_channel.h"
#include "utils/analytics/analytics_events.h"
#include "utils/number_utils.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <algorithm>

namespace corvela {

namespace {

constexpr int shownRecentPlaces = 3;

void hideKeyboard()
{
    if (QInputMethod *keyboard = QGuiApplication::inputMethod())
        keyboard->hide();
}

// The stop a saved place stands for as a destination: its address as both lines, no name.
std::optional<RouteStop> destinationOf(const SavePlace &place)
{
    const QList<double> &coordinates = place.location.coordinates; // GeoJSON: [lng, lat]
    if (coordinates.size() < 2)
        return std::nullopt;
    // The stop takes latitude first, the reverse of the stored order: [106.7, 10.8] is passed as
    // 10.8, 106.7.
    return RouteStop(place.address, coordinates.at(1), coordinates.at(0), place.address);
}

} // namespace

// m_listener is the last member declared, so it is built after everything onState touches and
// destroyed before it.
HomeScreen::HomeScreen(ScreenContext context, std::shared_ptr<HomeCubit> cubit, bool storeKept)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_storeKept(storeKept)
    , m_listener(m_context.listen(*m_cubit, [this](const HomeState &state) { onState(state); }))
{
    // Fills the row before any load answers; with no places yet it holds the "home" and "work" add
    // items.
    rebuildSavedItems();
}

HomeScreen::~HomeScreen() = default;

QUrl HomeScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_home/HomeScreen.qml"));
}

void HomeScreen::start()
{
    // The system back key on the first screen leaves the module, as its back button does.
    if (Route *route = m_context.route())
        route->setBackAction([this] { back(); });
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &HomeScreen::applicationStateChanged);

    // The create-order request may have been answered before this screen listened.
    if (!m_heardState)
        onState(m_cubit->state());

    if (!m_storeKept)
        m_context.toasts().showErrorMsg(m_context.tr(QStringLiteral("store_not_kept")));

    // Nothing here waits for a load. onState takes in the results by type, so they may arrive in
    // any order.
    startDetached(m_cubit->getOnGoingOrders());
    startDetached(m_cubit->getSavePlaces());
    startDetached(m_cubit->getSearchHistory());
    startDetached(m_cubit->getCurrentLocationSDK());
    startDetached(m_cubit->getPendingOrder());

    // A route the host asks for opens above this screen; the host keeps the handler after the
    // navigator is gone.
    QPointer<Navigator> navigator = &m_context.navigator();
    // A failed registration is only logged: the screen carries on without routes opened by the
    // host.
    try {
        NativeChannel([navigator](const QString &name, const QVariant &argument) {
            if (navigator)
                navigator->open(name, argument);
        }).channelMethodFromNative();
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }

    m_context.track(AnalyticsEvents::homeScreen());
}

void HomeScreen::applicationStateChanged(Qt::ApplicationState state)
{
    // Every state other than active counts as having left, including a merely inactive window.
    if (state != Qt::ApplicationActive) {
        m_wasInBackground = true;
        return;
    }
    // The first activation has no departure before it, so it does not repeat the lookup begun in
    // start.
    if (!m_wasInBackground)
        return;
    m_wasInBackground = false;
    startDetached(m_cubit->getCurrentLocationSDK());
}

void HomeScreen::onState(const HomeState &state)
{
    // Tells start that a state has already been delivered, so that it does not handle the current
    // one a second time.
    m_heardState = true;
    // The type of the loaded data picks the branch. There is no catch-all, so a new kind of state
    // needs its own branch here before this compiles.
    std::visit(overloaded{
                   [this](const UIDataLoadedState<QList<SavePlace>> &loaded) {
                       m_savedPlaceList = loaded.data;
                       // From the network: the screen's first frame does not wait for the row.
                       m_context.afterFirstFrame(this, [this] { rebuildSavedItems(); });
                   },
                   [this](const UIDataLoadedState<QList<RouteStop>> &loaded) { setRecentPlaces(loaded.data); },
                   [this](const UIDataLoadedState<std::optional<RouteStop>> &loaded) {
                       // An empty answer keeps the last known location instead of erasing it.
                       if (loaded.data)
                           m_currentLocation = loaded.data;
                   },
                   [this](const UIDataLoadedState<PendingOrder> &loaded) { setPendingOrder(loaded.data); },
                   [this](const HasOnGoingOrderState &) {
                       // The dialog's callback gets its own copy of the context, so it does not
                       // depend on this screen being alive.
                       const ScreenContext context = m_context;
                       m_context.showOnGoingOrderDialog([context] { context.closeModule(); });
                   },
                   [this](const HasCreateOrderRequestState &request) { openCreateOrderRequest(request.routeStops); },
                   [](const UIInitialState &) {},
               },
               state);
}

void HomeScreen::setRecentPlaces(QList<RouteStop> places)
{
    // Sorting before the cut keeps the newest: times 9, 12, 10, 11 become 12, 11, 10. The stable
    // sort leaves places with equal times in the order they came.
    std::stable_sort(places.begin(), places.end(),
                     [](const RouteStop &a, const RouteStop &b) { return a.dateTime > b.dateTime; });
    if (places.size() > shownRecentPlaces)
        places.resize(shownRecentPlaces);
    m_recentPlaces.reset(std::move(places));
}

void HomeScreen::setPendingOrder(const PendingOrder &order)
{
    m_pendingOrder = order;
    m_pendingStops.setStops(order.routeStops);
    m_pendingServiceName = order.serviceName;
    m_pendingPrice = NumberUtils::formatCurrency(order.totalPrice, order.currency);
    // Set last, so the card appears only when its stops, service and price are already filled in.
    m_hasPendingOrder = true;
}

// Names are compared with the translated words, so the match depends on the current language and
// on exact spelling, case included. An absent name equals neither and gets the general icon.
QString HomeScreen::iconFor(const std::optional<QString> &name) const
{
    if (name == m_context.tr(QStringLiteral("work")))
        return QStringLiteral("res/image/ic_saved_place_work.png");
    if (name == m_context.tr(QStringLiteral("home")))
        return QStringLiteral("res/image/ic_saved_place_home.png");
    return QStringLiteral("res/image/ic_saved_place_other.png");
}

void HomeScreen::rebuildSavedItems()
{
    // Two saved places give three items, the places and one "new"; none gives two, "home" and
    // "work".
    QList<SavedPlaceItem> items;
    for (const SavePlace &place : std::as_const(m_savedPlaceList))
        items.append(SavedPlaceItem{place, std::nullopt, place.name, iconFor(place.name)});
    // Without a name the caption reads "new" while proposedName stays absent, so the add screen is
    // opened without a proposal.
    const auto addItem = [this](const std::optional<QString> &name) {
        return SavedPlaceItem{std::nullopt, name, name.value_or(m_context.tr(QStringLiteral("new"))), iconFor(name)};
    };
    if (m_savedPlaceList.isEmpty()) {
        items.append(addItem(m_context.tr(QStringLiteral("home"))));
        items.append(addItem(m_context.tr(QStringLiteral("work"))));
    } else {
        items.append(addItem(std::nullopt));
    }
    m_savedItems.reset(std::move(items));
}

void HomeScreen::openCreateOrderRequest(const QList<std::optional<RouteStop>> &slots)
{
    QList<RouteStop> stops;
    std::optional<int> firstEmpty;
    for (int i = 0; i < slots.size(); ++i) {
        if (slots.at(i))
            stops.append(*slots.at(i));
        else if (!firstEmpty)
            firstEmpty = i;
    }
    // Only a complete route of two or more stops goes straight to confirmation. Slots [A, empty,
    // empty] open the editing screen with index 1; [A] alone opens it too, with no index because
    // no slot is empty.
    if (!firstEmpty && slots.size() >= 2) {
        BookingParams params;
        params.routeStops = stops;
        m_context.navigator().open(RouteNames::confirmDestination, QVariant::fromValue(params));
        return;
    }
    AddLocationArguments arguments;
    arguments.routeStops = slots;
    arguments.index = firstEmpty;
    arguments.needReturnResult = false;
    m_context.navigator().open(RouteNames::addLocation, QVariant::fromValue(arguments));
}

void HomeScreen::onDestinationTap(const std::optional<RouteStop> &stop)
{
    hideKeyboard();
    if (m_currentLocation && stop) {
        BookingParams params;
        // Order matters: the current location is the start and the tapped stop the end.
        params.routeStops = QList<RouteStop>{*m_currentLocation, *stop};
        m_context.navigator().open(RouteNames::confirmDestination, QVariant::fromValue(params));
        return;
    }
    // Without both ends the route editing screen takes over, the stop as the first drop-off.
    AddLocationArguments arguments;
    arguments.routeStop = stop;
    arguments.needReturnResult = false;
    m_context.navigator().open(RouteNames::addLocation, QVariant::fromValue(arguments));
}

void HomeScreen::back()
{
    m_context.closeModule();
}

void HomeScreen::selectDestination()
{
    // No stop is passed on, so the route editing screen opens even when the current location is
    // known.
    m_context.track(AnalyticsEvents::homeSelectDropoffManual());
    onDestinationTap(std::nullopt);
}

void HomeScreen::selectRecentPlace(int row)
{
    if (!m_recentPlaces.isValidRow(row))
        return;
    const RouteStop place = m_recentPlaces.at(row);
    m_context.track(AnalyticsEvents::homeSelectDropoffRecent(place));
    onDestinationTap(place);
}

void HomeScreen::selectSavedItem(int row)
{
    if (!m_savedItems.isValidRow(row))
        return;
    const SavedPlaceItem item = m_savedItems.at(row);
    // Has to come first: an add item holds no place, and the code below dereferences it.
    if (item.isAdd()) {
        startDetached(showSavedLocation(item.proposedName));
        return;
    }
    const std::optional<RouteStop> stop = destinationOf(*item.place);
    // Coordinates are needed for a destination, so such a place is logged and the tap opens
    // nothing.
    if (!stop) {
        Logger::error(QStringLiteral("Error"), QStringLiteral("saved place without coordinates"));
        return;
    }
    m_context.track(AnalyticsEvents::homeSelectDropoffSavedPlace(*stop));
    onDestinationTap(stop);
}

void HomeScreen::showSavedPlaceList()
{
    startDetached(showSavedLocationList());
}

void HomeScreen::resumePendingOrder()
{
    if (!m_pendingOrder)
        return;
    BookingParams params;
    // Only the pending order is filled in; its stops are not copied into routeStops.
    params.pendingOrder = m_pendingOrder;
    m_context.navigator().open(RouteNames::confirmDestination, QVariant::fromValue(params));
}

QCoro::Task<> HomeScreen::showSavedLocation(std::optional<QString> name)
{
    QPointer self(this);
    hideKeyboard();
    auto adding =
        m_context.navigator().pushFor<SavePlace>(RouteNames::addSavePlace, name ? QVariant(*name) : QVariant());
    // The screen may be destroyed during this wait, so self is tested before members are used.
    // Without a result the list stays as it was.
    const std::optional<SavePlace> added = co_await adding;
    if (!self || !added)
        co_return;
    // Shown at once; the server is not asked again.
    m_savedPlaceList.append(*added);
    rebuildSavedItems();
}

QCoro::Task<> HomeScreen::showSavedLocationList()
{
    QPointer self(this);
    hideKeyboard();
    auto choosing = m_context.navigator().pushFor<RouteStop>(RouteNames::savePlaceList);
    const std::optional<RouteStop> chosen = co_await choosing;
    if (!self)
        co_return;
    // Leaving the list without a choice skips only this step; the reload below happens either way.
    if (chosen)
        onDestinationTap(chosen);
    // Places may have been added on the list screen.
    startDetached(m_cubit->getSavePlaces());
}

} // namespace corvela
