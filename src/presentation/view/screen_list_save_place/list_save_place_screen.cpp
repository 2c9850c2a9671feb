/*
 * Shows the saved places from a model that is refilled by the cubit's loaded state and extended by
 * hand when the add screen returns a place. Loading starts in start() and ends in onState;
 * selecting a row closes the screen with a stop as its result, while back() closes it with none.
 */
#include "presentation/view/screen_list_save_place/list_save_place_screen.h"

#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/logger.h"
#include "utils/analytics/analytics_events.h"

namespace corvela {

// The listener is the last member, so the model and the loading flag exist before a state can
// arrive and outlive the subscription.
ListSavePlaceScreen::ListSavePlaceScreen(ScreenContext context, std::shared_ptr<ListSavePlaceCubit> cubit,
                                         std::shared_ptr<AddLocationCubit> addLocation)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_addLocation(std::move(addLocation))
    , m_listener(m_context.listen(*m_cubit, [this](const ListSavePlaceState &state) { onState(state); }))
{}

ListSavePlaceScreen::~ListSavePlaceScreen() = default;

QUrl ListSavePlaceScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_list_save_place/ListSavePlaceScreen.qml"));
}

void ListSavePlaceScreen::start()
{
    startDetached(m_cubit->getSavePlaces());
}

void ListSavePlaceScreen::onState(const ListSavePlaceState &state)
{
    // The loading indicator itself is the listener's general feedback.
    std::visit(overloaded{
                   [this](const UILoadingState &loading) { m_isLoading = loading.isLoading; },
                   [this](const UIDataLoadedState<QList<SavePlace>> &loaded) { m_places.reset(loaded.data); },
                   [](const UIInitialState &) {},
               },
               state);
}

void ListSavePlaceScreen::back()
{
    // Reported once the list has closed; the copy outlives the screen that closing removes.
    const ScreenContext context = m_context;
    context.close();
    context.track(AnalyticsEvents::homeSavedPlacesBack());
}

void ListSavePlaceScreen::selectPlace(int row)
{
    if (!m_places.isValidRow(row))
        return;
    const SavePlace &place = m_places.at(row);
    // The conversion can throw. If the first one does, nothing is recorded or returned, and the
    // list stays open.
    try {
        // Recorded and handed back as two separate stops of the same place.
        startDetached(m_addLocation->saveRouteStop(place.mapToRouteStop()));
        m_context.close(QVariant::fromValue(place.mapToRouteStop()));
    } catch (...) {
        // A place without coordinates cannot be a stop.
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
    }
}

void ListSavePlaceScreen::addPlace()
{
    startDetached(openAddScreen());
}

QCoro::Task<> ListSavePlaceScreen::openAddScreen()
{
    // The screen can be destroyed while the add screen is open, so it is checked after the wait,
    // before any member is touched. An empty result means no place was added.
    QPointer self(this);
    auto adding = m_context.navigator().pushFor<SavePlace>(RouteNames::addSavePlace);
    const std::optional<SavePlace> added = co_await adding;
    if (!self || !added)
        co_return;
    m_places.insert(0, *added);
}

} // namespace corvela
