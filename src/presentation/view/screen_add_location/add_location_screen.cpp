/*
 * Runs the route editor as a loop between row reports, cubit answers and the draft. Row actions
 * and choices change the draft or the search, then refreshRows rebuilds what the rows show from
 * the draft, the field texts and the keyboard row. Chosen places meet in setAddressTapped: a
 * drop-off goes in at once, while a pickup waits for the cubit's service answer, which comes back
 * through onState. Both paths end in goOn, which moves the keyboard, returns the route or opens
 * the confirmation. Pages opened from here are awaited in detached coroutines, which check that
 * the screen still exists before touching it.
 */
#include "presentation/view/screen_add_location/add_location_screen.h"

#include "core/platform/app_lifecycle.h"

#include "config/routes/pick_address_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/logger.h"
#include "domain/entities/booking_params.h"
#include "utils/analytics/analytics_events.h"

#include <QGuiApplication>

namespace corvela {

namespace {

// The stop of a saved place; nothing (logged) for a place without coordinates.
std::optional<RouteStop> stopOf(const SavePlace &place)
{
    try {
        // A failed conversion is turned into an empty result here, so the callers need only test
        // the optional and no exception leaves a method invoked from QML.
        return place.mapToRouteStop();
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
        return std::nullopt;
    }
}

// The accessible name of a row's field: its hint, except for the two drop-offs of a three-stop
// route, which would otherwise share one.
QString labelKey(SearchViewType kind)
{
    switch (kind) {
    case SearchViewType::FirstDropOff:
        return QStringLiteral("first_stop");
    case SearchViewType::SecondDropOff:
        return QStringLiteral("second_stop");
    case SearchViewType::Pickup:
    case SearchViewType::DropOff:
        break;
    }
    return SearchViewTypeHelper::hintKey(kind);
}

} // namespace

RouteStop AddLocationScreen::defaultReferenceLocation()
{
    return RouteStop(QStringLiteral("Default detail"), 16.08147165981296, 108.14187589089259,
                     QStringLiteral("Default short"));
}

// The cubit is declared before the search that is built from it, and the listener is declared
// last, so it is created after, and destroyed before, the other members its callback uses.
AddLocationScreen::AddLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit,
                                     std::optional<AddLocationArguments> arguments)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_search(m_cubit, defaultReferenceLocation())
    , m_listener(m_context.listenQuietly(*m_cubit, [this](const AddLocationState &state) { onState(state); }))
{
    if (arguments) {
        m_needReturnResult = arguments->needReturnResult;
        m_openedWithIndex = arguments->index.has_value();
        if (arguments->routeStops)
            m_isCurrentLocationPickup = false;
        // Without stops this starts from two empty slots. The draft clamps the index, so the
        // single stop below always lands in an existing slot: index 0 puts it in the pickup, no
        // index in the first drop-off. Using put keeps the focus where the caller asked for it.
        m_draft = RouteDraft(arguments->routeStops.value_or(RouteDraft().slots()), arguments->index);
        if (arguments->routeStop)
            m_draft.put(m_draft.focused(), *arguments->routeStop);
    }
    // One text per slot, index for index. Add, Remove and Swap in rowAction must change this list
    // together with the draft, because refreshRows reads a text for every draft slot.
    for (int slot = 0; slot < m_draft.size(); ++slot)
        m_fieldTexts.append(QString());
    connect(&m_search, &AddressSearch::changed, this, &AddLocationScreen::refreshRows);
    connect(&m_search, &AddressSearch::chosen, this, &AddLocationScreen::setAddressTapped);
    // Covered by another screen or a dialog, no row holds the keyboard.
    connect(&m_context.navigator(), &Navigator::stackChanged, this, &AddLocationScreen::refreshRows);
    refreshRows();
}

AddLocationScreen::~AddLocationScreen() = default;

QUrl AddLocationScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_add_location/AddLocationScreen.qml"));
}

void AddLocationScreen::start()
{
    // The lambda keeps its own copy of the last state, so only a change into the active state
    // counts: active, inactive, active asks once, while a repeated active asks nothing. Passing
    // this as the context ends the connection with the screen.
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            [this, last = AppLifecycle::instance().state()](Qt::ApplicationState state) mutable {
                if (state == Qt::ApplicationActive && last != Qt::ApplicationActive)
                    appResumed();
                last = state;
            });
    startDetached(m_cubit->getSavePlaces());
    startDetached(m_cubit->getCurrentLocationSDK());
    m_search.loadRecentPlaces();
}

void AddLocationScreen::appResumed()
{
    startDetached(m_cubit->getCurrentLocationSDK());
}

QString AddLocationScreen::title() const
{
    return m_context.tr(m_draft.isPickupFocused() ? QStringLiteral("pickup_point") : QStringLiteral("destination"));
}

QString AddLocationScreen::shownText(int slot) const
{
    // The label wins over a stop already in the slot: a found location is stored in the draft, yet
    // the row goes on reading as the current location until the flag drops.
    if (slot == RouteDraft::pickup && m_isCurrentLocationPickup)
        return m_context.tr(m_locating ? QStringLiteral("getting_current_location")
                                       : QStringLiteral("my_current_location"));
    const auto &stop = m_draft.at(slot);
    return stop ? stop->nameWithEntrance() : QString();
}

void AddLocationScreen::refreshRows()
{
    const bool searching = m_search.isSearching();
    // While the rider types in a row, or the list shows results for it, the typing stays.
    for (int slot = 0; slot < m_draft.size(); ++slot) {
        if (m_keyboard != slot && !searching)
            m_fieldTexts[slot] = shownText(slot);
    }
    // A row may hold the keyboard only while nothing covers the screen.
    const bool shown = m_context.onTop();
    const QString locatingText = m_context.tr(QStringLiteral("getting_current_location"));
    QList<RouteRow> rows;
    for (int slot = 0; slot < m_draft.size(); ++slot) {
        RouteRow row;
        row.kind = m_draft.kindOf(slot);
        row.text = m_fieldTexts.at(slot);
        row.hint = m_context.tr(SearchViewTypeHelper::hintKey(row.kind));
        row.label = m_context.tr(labelKey(row.kind));
        // m_keyboard is kept while another screen covers this one, so the row gets its focus back
        // when the stack changes again.
        row.focused = shown && m_keyboard == slot;
        // This follows the draft's focus rather than the keyboard, so the results stay tied to
        // their row after a drag has closed the keyboard.
        row.searching = searching && m_draft.focused() == slot;
        row.currentLocation = slot == RouteDraft::pickup && m_isCurrentLocationPickup;
        // The text is compared rather than m_locating, so a pickup whose label was emptied for
        // typing does not count as locating.
        row.locating = slot == RouteDraft::pickup && row.text == locatingText;
        row.clearable = row.focused && !row.text.isEmpty();
        rows.append(row);
    }
    m_rows.update(rows);
    Q_EMIT changed();
}

// Changes only the keyboard row and the field text. The draft's focus is the caller's business,
// and so is the refreshRows call that makes the change visible.
void AddLocationScreen::giveKeyboard(int slot)
{
    m_keyboard = slot;
    // The label is not an address, so it must not become text the rider edits. The shown text is
    // tested and not the flag, because onPickupNotSupported drops the flag before calling this.
    // The stop in the draft stays, so closing the keyboard without a search brings the label back.
    if (slot == RouteDraft::pickup &&
        (m_fieldTexts.at(slot) == m_context.tr(QStringLiteral("my_current_location")) ||
         m_fieldTexts.at(slot) == m_context.tr(QStringLiteral("getting_current_location"))))
        m_fieldTexts[slot].clear();
}

void AddLocationScreen::closeKeyboard()
{
    m_keyboard.reset();
}

void AddLocationScreen::onState(const AddLocationState &state)
{
    std::visit(overloaded{
                   [this](const UIDataLoadedState<QList<SavePlace>> &loaded) {
                       m_savePlaces = loaded.data;
                       // The preview holds at most the first three places; mid returns fewer when
                       // the list is shorter. Rows reported to selectSavedPlace index this
                       // preview, not m_savePlaces.
                       m_savedPreview.reset(m_savePlaces.mid(0, 3));
                       Q_EMIT changed();
                   },
                   [this](const UIDataLoadedState<AutoComplete> &answer) { m_search.showAnswer(answer.data); },
                   [this](const UIDataLoadedState<std::optional<RouteStop>> &location) {
                       m_locating = false;
                       if (location.data) {
                           m_context.track(AnalyticsEvents::locationScreen(m_draft.slots()));
                           m_search.setReferenceLocation(*location.data);
                           // Opened for a particular slot, the screen uses the location only as
                           // the search reference and leaves the pickup alone. Otherwise the stop
                           // is remembered before the check starts, because onPickupSupported
                           // compares the answer with it to tell a found pickup from a chosen one.
                           if (!m_openedWithIndex) {
                               m_foundPickup = *location.data;
                               m_draft.put(RouteDraft::pickup, *location.data);
                               startDetached(m_cubit->checkLocationNotSupport(*location.data));
                           }
                       }
                       refreshRows();
                   },
                   [this](const UIDataLoadedState<PlaceDetail> &detail) { m_search.takeDetail(detail.data); },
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
    // The row number comes from the view, and the cases below index m_fieldTexts with it
    // unchecked.
    if (!m_draft.isValidSlot(slot))
        return;
    switch (action) {
    case SearchViewAction::Focus:
        rowFocused(slot);
        return;
    case SearchViewAction::OnChanged:
        rowEdited(slot, text);
        return;
    case SearchViewAction::ClearText:
        // The text has to be emptied by hand: refreshRows does not rewrite the row that holds the
        // keyboard.
        m_fieldTexts[slot].clear();
        m_draft.clear(slot);
        // An emptied pickup no longer stands for the current location.
        if (slot == RouteDraft::pickup)
            m_isCurrentLocationPickup = false;
        m_search.endSearch();
        break;
    case SearchViewAction::Add:
        if (m_draft.add())
            m_fieldTexts.append(QString());
        break;
    case SearchViewAction::Remove:
        if (m_draft.remove()) {
            // Mirrors RouteDraft::remove: texts P, A, B become P, B. The row numbers have shifted,
            // so the keyboard is closed rather than left on an index that may be gone.
            m_fieldTexts[1] = m_fieldTexts.at(2);
            m_fieldTexts.removeLast();
            closeKeyboard();
        }
        break;
    case SearchViewAction::Swap:
        if (m_draft.swap()) {
            m_fieldTexts.swapItemsAt(1, 2);
            // The keyboard travels with its stop: on row 1 it goes to 2, on 2 to 1, and on the
            // pickup it stays.
            if (m_keyboard)
                m_keyboard = *m_keyboard == 1 ? 2 : *m_keyboard == 2 ? 1 : *m_keyboard;
        }
        break;
    }
    refreshRows();
}

void AddLocationScreen::rowFocused(int slot)
{
    m_awaitingFirstFocus = false;
    // The text the field had when it took the keyboard.
    const bool empty = m_fieldTexts.at(slot).isEmpty();
    // The call to focus must stand on the left of the || so that it always runs; after an empty
    // field it would be skipped and the draft would keep its old focus. The emptiness is read
    // earlier because giveKeyboard may clear the field. Returning to the focused row with text in
    // it keeps its search.
    if (m_draft.focus(slot) || empty) {
        m_search.forgetGoogle();
        m_search.endSearch();
    }
    giveKeyboard(slot);
    refreshRows();
}

void AddLocationScreen::rowBlurred(int slot)
{
    // A blur can arrive after another row has taken the keyboard. If it moved from row 0 to row 1,
    // a late report for 0 finds 1 here and must not close it.
    if (m_keyboard != slot)
        return;
    closeKeyboard();
    refreshRows();
}

void AddLocationScreen::listDragged()
{
    if (!m_keyboard)
        return;
    closeKeyboard();
    refreshRows();
}

void AddLocationScreen::rowEdited(int slot, const QString &text)
{
    // Typing changes only the shown text. The stop stays in the draft until another is chosen or
    // the row is cleared, so a refresh after an abandoned edit can restore its name.
    m_fieldTexts[slot] = text;
    if (m_search.edit(text))
        querySavePlace(text);
    refreshRows();
}

void AddLocationScreen::querySavePlace(const QString &text)
{
    // Both sides are lowered, so "HO" finds "Home". An empty text is contained in every string and
    // therefore matches all saved places.
    const QString needle = text.toLower();
    QList<SavePlace> matched;
    for (const SavePlace &place : m_savePlaces) {
        if (place.address.toLower().contains(needle) || place.name.toLower().contains(needle))
            matched.append(place);
    }
    m_matchedSavePlaces.reset(matched);
}

void AddLocationScreen::selectSavedPlace(int row)
{
    if (!m_savedPreview.isValidRow(row))
        return;
    // The search ends before the stop goes in, because refreshRows rewrites no field text while a
    // search is on and the chosen name would not appear.
    m_search.endSearch();
    if (const auto stop = stopOf(m_savedPreview.at(row)))
        setAddressTapped(*stop);
}

void AddLocationScreen::selectMatchedSavePlace(int row)
{
    if (!m_matchedSavePlaces.isValidRow(row))
        return;
    m_search.endSearch();
    if (const auto stop = stopOf(m_matchedSavePlaces.at(row)))
        setAddressTapped(*stop);
}

void AddLocationScreen::selectSuggestion(int row)
{
    m_search.chooseSuggestion(row);
}

void AddLocationScreen::selectEntrancePlace(int row)
{
    // A pickup is given by one of its entrances, never by the place itself.
    if (m_draft.isPickupFocused())
        return;
    m_search.choosePlace(row);
}

void AddLocationScreen::selectEntrance(int row, int entrance)
{
    m_search.chooseEntrance(row, entrance);
}

void AddLocationScreen::selectFrequentPlace(int row)
{
    m_search.chooseRecentPlace(row);
}

void AddLocationScreen::searchOnGoogle()
{
    m_search.searchOnGoogle();
    // The saved places are filtered again with the search's own text, since no row edit triggers
    // it on this path.
    querySavePlace(m_search.searchText());
}

void AddLocationScreen::setAddressTapped(const RouteStop &stop)
{
    // The stop goes to whichever slot is focused now, not the one focused when a list or map was
    // opened. For a drop-off, take also moves the focus, so goOn finds it already on the next
    // empty slot.
    if (!m_draft.isPickupFocused()) {
        m_draft.take(m_draft.focused(), stop);
        goOn(true);
        return;
    }
    // Nothing changes until the service check answers.
    m_context.track(AnalyticsEvents::locationChangePickup(stop));
    startDetached(m_cubit->checkLocationNotSupport(stop));
    refreshRows();
}

void AddLocationScreen::onPickupSupported(const RouteStop &stop)
{
    // The found current location fills the pickup without taking the rider's focus: only a pickup
    // the rider chose moves the focus on and stops standing for the current location.
    if (m_foundPickup && stop == *m_foundPickup) {
        // The stop is put in again because the pickup may have changed while the check ran.
        m_draft.put(RouteDraft::pickup, stop);
        goOn(false);
        return;
    }
    if (m_draft.isPickupFocused())
        m_isCurrentLocationPickup = false;
    m_draft.take(RouteDraft::pickup, stop);
    goOn(true);
}

void AddLocationScreen::onPickupNotSupported()
{
    // The dialog may be answered after this screen is gone, so the callback holds a guarded
    // pointer instead of relying on this.
    QPointer self(this);
    m_context.showServiceNotSupportDialog([self] {
        if (!self)
            return;
        self->m_draft.focus(RouteDraft::pickup);
        self->m_draft.clear(RouteDraft::pickup);
        // The emptied row must not go on saying "my current location".
        self->m_isCurrentLocationPickup = false;
        // Until a row has been focused once, the keyboard stays closed; the refresh then simply
        // shows the emptied pickup.
        if (!self->m_awaitingFirstFocus)
            self->giveKeyboard(RouteDraft::pickup);
        self->refreshRows();
    });
}

void AddLocationScreen::goOn(bool moveKeyboard)
{
    // Taken once, before anything moves, and used for every decision below. With the pickup and
    // the first of two drop-offs filled it is empty, and the keyboard goes to row 2.
    const std::optional<QList<RouteStop>> stops = m_draft.complete();
    // The rider goes on typing into the slot that is still empty; a finished route needs no keyboard.
    if (stops)
        closeKeyboard();
    else if (moveKeyboard && !m_awaitingFirstFocus)
        giveKeyboard(m_draft.focused());
    refreshRows();
    if (!stops)
        return;
    if (m_needReturnResult) {
        m_context.close(QVariant::fromValue(*stops));
        return;
    }
    // A second answer (a resumed app's location) while the confirmation is open opens no second one.
    if (m_isNavigating)
        return;
    // Set before the coroutine starts, so that a further answer already finds it while the
    // confirmation is opening.
    m_isNavigating = true;
    m_awaitingFirstFocus = false;
    startDetached(openConfirmDestination(*stops));
}

// The stops are taken by value because the coroutine outlives goOn, whose local list is gone once
// the first co_await suspends.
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
    m_draft.focus(RouteDraft::pickup);
    // The type is tested before the text, so another result that merely converts to a string is
    // not taken for this answer. "back" empties the pickup; any other result keeps the whole route
    // and only returns the focus to it.
    if (result.metaType() == QMetaType::fromType<QString>() && result.toString() == QStringLiteral("back")) {
        m_draft.clear(RouteDraft::pickup);
        m_isCurrentLocationPickup = false;
    }
    giveKeyboard(RouteDraft::pickup);
    refreshRows();
}

void AddLocationScreen::viewAllSavePlaces()
{
    closeKeyboard();
    refreshRows();
    startDetached(openSavePlaceList());
}

QCoro::Task<> AddLocationScreen::openSavePlaceList()
{
    // The task is detached and nothing keeps the screen alive while the list is open, so no member
    // may be touched after the co_await before this pointer is tested.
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
    closeKeyboard();
    refreshRows();
    startDetached(openAddSavePlace());
}

QCoro::Task<> AddLocationScreen::openAddSavePlace()
{
    QPointer self(this);
    auto adding = m_context.navigator().push(RouteNames::addSavePlace);
    const QVariant added = co_await adding;
    if (!self)
        co_return;
    // Only a real result triggers a reload; backing out leaves the saved places as they are.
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
    const int slot = m_draft.focused();
    // The map opens on the slot's own stop, or on the search reference when the slot is empty.
    // This is a reference into the draft or the search, so it must not be used after the co_await,
    // when either may have changed.
    const RouteStop &from = m_draft.at(slot) ? *m_draft.at(slot) : m_search.referenceLocation();
    PickAddressArguments arguments;
    arguments.isPickup = slot == RouteDraft::pickup;
    arguments.latLng = LatLng{from.lat, from.lng};
    // While the map is open, a location answer can complete the route. The flag stops goOn from
    // pushing the confirmation over the map.
    m_isNavigating = true;
    closeKeyboard();
    auto picking = m_context.navigator().pushFor<RouteStop>(RouteNames::pickAddress, QVariant::fromValue(arguments));
    const std::optional<RouteStop> picked = co_await picking;
    if (!self)
        co_return;
    // Must be reset before the picked stop is handed on, or goOn would see a navigation in
    // progress and never open the confirmation.
    m_isNavigating = false;
    refreshRows();
    if (picked)
        setAddressTapped(*picked);
}

void AddLocationScreen::close()
{
    m_context.track(AnalyticsEvents::locationBack());
    m_context.close();
}

} // namespace corvela
