#include "presentation/view/screen_add_location/add_location_screen.h"

#include "config/routes/pick_address_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "domain/entities/booking_params.h"
#include "utils/analytics/analytics_events.h"
#include "utils/logger.h"

#include <QGuiApplication>

#include <algorithm>

namespace corvela {

namespace {

constexpr int minSlots = 2;
constexpr int maxSlots = 3;
// Shorter texts are not searched.
constexpr int minSearchLength = 5;

// The stop of a saved place; nothing (logged) for a place without coordinates.
std::optional<RouteStop> stopOf(const SavePlace &place)
{
    try {
        return place.mapToRouteStop();
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
        return std::nullopt;
    }
}

std::optional<RouteStop> stopOf(const Feature &suggestion)
{
    try {
        return suggestion.mapToRouteStop();
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
        return std::nullopt;
    }
}

} // namespace

RouteStop AddLocationScreen::defaultReferenceLocation()
{
    return RouteStop(QStringLiteral("Default detail"), 16.08147165981296, 108.14187589089259,
                     QStringLiteral("Default short"));
}

AddLocationScreen::AddLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit,
                                     std::optional<AddLocationArguments> arguments)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_frequentPlaces(*m_cubit)
    , m_listener(m_context.listenQuietly(*m_cubit, [this](const AddLocationState &state) { onState(state); }))
{
    if (arguments) {
        m_needReturnResult = arguments->needReturnResult;
        if (arguments->routeStops) {
            m_routeStopList = arguments->routeStops->mid(0, maxSlots);
            while (m_routeStopList.size() < minSlots)
                m_routeStopList.append(std::nullopt);
            m_isCurrentLocationPickup = false;
        }
        if (arguments->index) {
            m_openedWithIndex = true;
            m_currentIndex = std::clamp(*arguments->index, 0, int(m_routeStopList.size()) - 1);
        }
        if (arguments->routeStop)
            m_routeStopList[m_currentIndex] = arguments->routeStop;
    }
}

AddLocationScreen::~AddLocationScreen() = default;

QUrl AddLocationScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_add_location/AddLocationScreen.qml"));
}

void AddLocationScreen::start()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this, last = app->applicationState()](Qt::ApplicationState state) mutable {
                    if (state == Qt::ApplicationActive && last != Qt::ApplicationActive)
                        appResumed();
                    last = state;
                });
    }
    startDetached(m_cubit->getSavePlaces());
    startDetached(m_cubit->getCurrentLocationSDK());
    m_frequentPlaces.load();
}

void AddLocationScreen::appResumed()
{
    startDetached(m_cubit->getCurrentLocationSDK());
}

QString AddLocationScreen::title() const
{
    return m_context.tr(m_currentIndex == 0 ? QStringLiteral("pickup_point") : QStringLiteral("destination"));
}

QStringList AddLocationScreen::slotTexts() const
{
    QStringList texts;
    for (const auto &stop : m_routeStopList)
        texts.append(stop ? stop->nameWithEntrance() : QString());
    return texts;
}

QVariantList AddLocationScreen::slotTypes() const
{
    QVariantList types;
    for (int slot = 0; slot < m_routeStopList.size(); ++slot)
        types.append(int(SearchViewTypeHelper::typeForSlot(slot, int(m_routeStopList.size()))));
    return types;
}

void AddLocationScreen::redraw()
{
    ++m_revision;
    Q_EMIT changed();
}

void AddLocationScreen::setSearching(bool searching)
{
    const bool left = m_isSearching && !searching;
    m_isSearching = searching;
    // The recent places are read again each time the list comes back.
    if (left)
        m_frequentPlaces.load();
}

void AddLocationScreen::onState(const AddLocationState &state)
{
    std::visit(
        overloaded{
            [this](const UIDataLoadedState<QList<SavePlace>> &loaded) {
                m_savePlaces = loaded.data;
                m_savedPreview.reset(m_savePlaces.mid(0, 3));
                redraw();
            },
            [this](const UIDataLoadedState<AutoComplete> &answer) {
                m_isGoogleResult = answer.data.sourceList.contains(QStringLiteral("google"));
                m_suggestions.reset(answer.data.features);
                redraw();
            },
            [this](const UIDataLoadedState<std::optional<RouteStop>> &location) {
                m_locating = false;
                if (!location.data) {
                    redraw();
                    return;
                }
                m_context.track(AnalyticsEvents::locationScreen(m_routeStopList));
                m_referenceLocation = *location.data;
                if (!m_openedWithIndex) {
                    m_routeStopList[0] = *location.data;
                    startDetached(m_cubit->checkLocationNotSupport(*location.data));
                }
                redraw();
            },
            [this](const UIDataLoadedState<PlaceDetail> &detail) { takeChosenStop(detail.data.mapToRouteStop()); },
            [this](const PickupLocationIsSupport &supported) { onPickupSupported(supported.routeStop); },
            [this](const PickupLocationNotSupport &) { onPickupNotSupported(); },
            [this](const UILoadingState &loading) {
                // No indicator over the automatically found pickup.
                if (m_isCurrentLocationPickup)
                    return;
                if (loading.isLoading)
                    m_context.showLoading();
                else
                    m_context.hideLoading();
            },
            [](const GetLocalRouteStopsSuccess &) {},
            [](const UIInitialState &) {},
        },
        state);
}

void AddLocationScreen::rowAction(SearchViewAction action, const QString &text, int slot)
{
    if (slot < 0 || slot >= m_routeStopList.size())
        return;
    m_searchText = text;
    switch (action) {
    case SearchViewAction::OnChanged:
        if (text.size() >= minSearchLength) {
            setSearching(true);
            querySavePlace(text);
            search(std::nullopt);
        } else {
            setSearching(false);
        }
        break;
    case SearchViewAction::ClearText:
        setSearching(false);
        m_routeStopList[slot] = std::nullopt;
        break;
    case SearchViewAction::Add:
        if (m_routeStopList.size() < maxSlots)
            m_routeStopList.append(std::nullopt);
        break;
    case SearchViewAction::Remove:
        if (m_routeStopList.size() == maxSlots && slot == 1) {
            Q_EMIT dismissKeyboard();
            m_currentIndex = 1;
            m_routeStopList[1] = m_routeStopList[2];
            m_routeStopList.removeLast();
        }
        break;
    case SearchViewAction::Swap:
        if (m_routeStopList.size() == maxSlots) {
            m_routeStopList.swapItemsAt(1, 2);
            if (m_currentIndex == 1)
                m_currentIndex = 2;
            else if (m_currentIndex == 2)
                m_currentIndex = 1;
        }
        break;
    case SearchViewAction::Focus:
        m_awaitingFirstFocus = false;
        if (slot != m_currentIndex || text.isEmpty()) {
            setSearching(false);
            m_searchedOnGoogle = false;
        }
        m_currentIndex = slot;
        break;
    }
    redraw();
}

void AddLocationScreen::querySavePlace(const QString &text)
{
    const QString needle = text.toLower();
    QList<SavePlace> matched;
    for (const SavePlace &place : m_savePlaces) {
        if (place.address.toLower().contains(needle) || place.name.toLower().contains(needle))
            matched.append(place);
    }
    m_matchedSavePlaces.reset(matched);
}

void AddLocationScreen::search(std::optional<QString> source)
{
    startDetached(m_cubit->queryAutoComplete(
        QueryAutoCompleteParam::around(m_referenceLocation, m_searchText, std::move(source))));
}

void AddLocationScreen::selectSavedPlace(int row)
{
    if (!m_savedPreview.isValidRow(row))
        return;
    setSearching(false);
    if (const auto stop = stopOf(m_savedPreview.at(row)))
        setAddressTapped(*stop);
    else
        redraw();
}

void AddLocationScreen::selectMatchedSavePlace(int row)
{
    if (!m_matchedSavePlaces.isValidRow(row))
        return;
    setSearching(false);
    if (const auto stop = stopOf(m_matchedSavePlaces.at(row)))
        setAddressTapped(*stop);
    else
        redraw();
}

void AddLocationScreen::selectSuggestion(int row)
{
    if (!m_suggestions.isValidRow(row))
        return;
    setSearching(false);
    tapSuggestLocation(m_suggestions.at(row));
    redraw();
}

void AddLocationScreen::tapSuggestLocation(const Feature &suggestion)
{
    if (suggestion.geometry && suggestion.geometry->coordinates.size() >= 2) {
        if (const auto stop = stopOf(suggestion))
            takeChosenStop(*stop);
        return;
    }
    startDetached(m_cubit->getPlaceDetail(suggestion));
}

void AddLocationScreen::selectEntrancePlace(int row)
{
    // A pickup is given by one of its entrances, never by the place itself.
    if (!m_suggestions.isValidRow(row) || m_currentIndex == 0)
        return;
    if (const auto stop = stopOf(m_suggestions.at(row)))
        takeChosenStop(*stop);
}

void AddLocationScreen::selectEntrance(int row, int entrance)
{
    if (!m_suggestions.selectEntrance(row, entrance))
        return;
    if (const auto stop = stopOf(m_suggestions.at(row)))
        takeChosenStop(*stop);
}

void AddLocationScreen::takeChosenStop(const RouteStop &stop)
{
    setSearching(false);
    startDetached(m_cubit->saveRouteStop(stop));
    setAddressTapped(stop);
}

void AddLocationScreen::selectFrequentPlace(int row)
{
    if (const auto stop = m_frequentPlaces.select(row))
        setAddressTapped(*stop);
}

void AddLocationScreen::searchOnGoogle()
{
    m_searchedOnGoogle = true;
    setSearching(true);
    querySavePlace(m_searchText);
    search(QStringLiteral("google"));
    redraw();
}

void AddLocationScreen::setAddressTapped(const RouteStop &stop)
{
    m_currentIndex = std::clamp(m_currentIndex, 0, int(m_routeStopList.size()) - 1);
    if (m_currentIndex > 0) {
        m_routeStopList[m_currentIndex] = stop;
        focusLastEmptySlot();
        redraw();
        showConfirmDestinationScreen();
        return;
    }
    // Nothing changes until the service check answers.
    m_context.track(AnalyticsEvents::locationChangePickup(stop));
    startDetached(m_cubit->checkLocationNotSupport(stop));
    redraw();
}

void AddLocationScreen::onPickupSupported(const RouteStop &stop)
{
    m_routeStopList[0] = stop;
    if (m_currentIndex == 0)
        m_isCurrentLocationPickup = false;
    focusLastEmptySlot();
    redraw();
    showConfirmDestinationScreen();
}

void AddLocationScreen::onPickupNotSupported()
{
    QPointer self(this);
    m_context.showServiceNotSupportDialog([self] {
        if (!self)
            return;
        self->m_currentIndex = 0;
        self->m_routeStopList[0] = std::nullopt;
        // The emptied row must not go on saying "my current location".
        self->m_isCurrentLocationPickup = false;
        self->redraw();
    });
}

void AddLocationScreen::focusLastEmptySlot()
{
    for (int slot = int(m_routeStopList.size()) - 1; slot >= 0; --slot) {
        if (!m_routeStopList.at(slot)) {
            m_currentIndex = slot;
            return;
        }
    }
}

void AddLocationScreen::showConfirmDestinationScreen()
{
    Q_EMIT dismissKeyboard();
    QList<RouteStop> stops;
    for (const auto &stop : m_routeStopList) {
        if (!stop)
            return;
        stops.append(*stop);
    }
    if (m_needReturnResult) {
        m_context.close(QVariant::fromValue(stops));
        return;
    }
    // A second answer (a resumed app's location) while the confirmation is open opens no second one.
    if (m_isNavigating)
        return;
    m_isNavigating = true;
    m_awaitingFirstFocus = false;
    redraw();
    startDetached(openConfirmDestination(std::move(stops)));
}

QCoro::Task<> AddLocationScreen::openConfirmDestination(QList<RouteStop> stops)
{
    QPointer self(this);
    BookingParams params;
    params.routeStops = std::move(stops);
    auto confirming = m_context.navigator().push(RouteNames::confirmDestination, QVariant::fromValue(params));
    const QVariant result = co_await confirming;
    // Booking from the confirmation replaces the stack, this screen with it.
    if (!self || !m_context.onStack())
        co_return;
    m_isNavigating = false;
    m_currentIndex = 0;
    if (result.metaType() == QMetaType::fromType<QString>() && result.toString() == QStringLiteral("back")) {
        m_routeStopList[0] = std::nullopt;
        m_isCurrentLocationPickup = false;
    }
    redraw();
}

void AddLocationScreen::viewAllSavePlaces()
{
    Q_EMIT dismissKeyboard();
    startDetached(openSavePlaceList());
}

QCoro::Task<> AddLocationScreen::openSavePlaceList()
{
    QPointer self(this);
    auto listing = m_context.navigator().pushFor<RouteStop>(RouteNames::savePlaceList);
    const std::optional<RouteStop> chosen = co_await listing;
    if (!self)
        co_return;
    if (chosen)
        setAddressTapped(*chosen);
    else
        startDetached(m_cubit->getSavePlaces());
}

void AddLocationScreen::addSavePlace()
{
    Q_EMIT dismissKeyboard();
    startDetached(openAddSavePlace());
}

QCoro::Task<> AddLocationScreen::openAddSavePlace()
{
    QPointer self(this);
    auto adding = m_context.navigator().push(RouteNames::addSavePlace);
    const QVariant added = co_await adding;
    if (!self)
        co_return;
    if (added.isValid() && !added.isNull())
        startDetached(m_cubit->getSavePlaces());
}

void AddLocationScreen::chooseFromMap()
{
    startDetached(openMapPicker());
}

QCoro::Task<> AddLocationScreen::openMapPicker()
{
    QPointer self(this);
    const int slot = std::clamp(m_currentIndex, 0, int(m_routeStopList.size()) - 1);
    const RouteStop &from = m_routeStopList.at(slot) ? *m_routeStopList.at(slot) : m_referenceLocation;
    PickAddressArguments arguments;
    arguments.isPickup = slot == 0;
    arguments.latLng = LatLng{from.lat, from.lng};
    m_isNavigating = true;
    redraw();
    auto picking = m_context.navigator().pushFor<RouteStop>(RouteNames::pickAddress, QVariant::fromValue(arguments));
    const std::optional<RouteStop> picked = co_await picking;
    if (!self)
        co_return;
    m_isNavigating = false;
    redraw();
    if (picked)
        setAddressTapped(*picked);
}

void AddLocationScreen::close()
{
    m_context.track(AnalyticsEvents::locationBack());
    m_context.close();
}

} // namespace corvela
