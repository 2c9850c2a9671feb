/*
 * Drives a screen that finds one address and closes with it as a stop. Text edits and row taps go
 * to the shared search object, whose requests are answered as cubit states; the state handler
 * feeds those answers back into the search. A place found by the search arrives through its chosen
 * signal, while one from the map picker arrives when the waiting coroutine resumes, and both end
 * in the same closing step. The keyboard flag is kept here and combined with whether the screen is
 * on top.
 */
#include "presentation/view/screen_add_single_location/add_single_location_screen.h"

#include "config/routes/pick_address_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/logger.h"

namespace corvela {

RouteStop AddSingleLocationScreen::defaultReferenceLocation()
{
    return RouteStop(QString(), 10.76947, 106.66332, QString());
}

// The listener is the last member declared, so it is destroyed first and its callback cannot reach
// a search object that is already gone.
AddSingleLocationScreen::AddSingleLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_search(m_cubit, defaultReferenceLocation())
    , m_listener(m_context.listen(*m_cubit, [this](const AddLocationState &state) { onState(state); }))
{
    connect(&m_search, &AddressSearch::chosen, this, &AddSingleLocationScreen::chosen);
    // Covered by another screen or a dialog, the field does not hold the keyboard.
    connect(&m_context.navigator(), &Navigator::stackChanged, this, &AddSingleLocationScreen::changed);
}

AddSingleLocationScreen::~AddSingleLocationScreen() = default;

QUrl AddSingleLocationScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_add_single_location/AddSingleLocationScreen.qml"));
}

void AddSingleLocationScreen::start()
{
    m_search.loadRecentPlaces();
}

void AddSingleLocationScreen::onState(const AddLocationState &state)
{
    std::visit(overloaded{
                   [this](const UIDataLoadedState<AutoComplete> &answer) { m_search.showAnswer(answer.data); },
                   [this](const UIDataLoadedState<PlaceDetail> &detail) {
                       // This stop serves the two log lines only; the search gets the full detail
                       // below. Seventeen significant digits are enough to write a double without
                       // losing precision.
                       const RouteStop stop = detail.data.mapToRouteStop();
                       Logger::debug(QStringLiteral("Location lat ") + QString::number(stop.lat, 'g', 17));
                       Logger::debug(QStringLiteral("Location lng ") + QString::number(stop.lng, 'g', 17));
                       m_search.takeDetail(detail.data);
                   },
                   [this](const UIDataLoadedState<std::optional<RouteStop>> &location) {
                       // Without a location the reference point stays as it was, at first the
                       // default one.
                       if (location.data)
                           m_search.setReferenceLocation(*location.data);
                   },
                   [](const UIDataLoadedState<QList<SavePlace>> &) {},
                   [](const GetLocalRouteStopsSuccess &) {},
                   [](const PickupLocationIsSupport &) {},
                   [](const PickupLocationNotSupport &) {},
                   [](const UILoadingState &) {},
                   [](const UIInitialState &) {},
               },
               state);
}

void AddSingleLocationScreen::setKeyboard(bool open)
{
    m_keyboard = open;
    Q_EMIT changed();
}

void AddSingleLocationScreen::textEdited(const QString &text)
{
    m_fieldText = text;
    // A new text is searched on the usual source until the rider asks for Google again.
    m_search.forgetGoogle();
    m_search.edit(text);
    Q_EMIT changed();
}

void AddSingleLocationScreen::clearText()
{
    // The search's edit step is left out here, so emptying the field does not pass for typing.
    m_fieldText.clear();
    // The Google row offers to search what the field holds.
    m_search.setSearchText(m_fieldText);
    Q_EMIT changed();
}

void AddSingleLocationScreen::fieldFocusChanged(bool focused)
{
    // Closing the keyboard from code makes the field lose focus, which the view then reports. The
    // flag already matches by that time, so the echo ends here without a second signal.
    if (m_keyboard != focused)
        setKeyboard(focused);
}

void AddSingleLocationScreen::dismissKeyboard()
{
    if (m_keyboard)
        setKeyboard(false);
}

void AddSingleLocationScreen::selectSuggestion(int row)
{
    // The row is checked before the keyboard closes, so a tap on a row that is not valid changes
    // nothing.
    if (!m_search.suggestions()->isValidRow(row))
        return;
    dismissKeyboard();
    m_search.chooseSuggestion(row);
}

void AddSingleLocationScreen::searchOnGoogle()
{
    dismissKeyboard();
    m_search.searchOnGoogle();
}

void AddSingleLocationScreen::selectFrequentPlace(int row)
{
    m_search.chooseRecentPlace(row);
}

void AddSingleLocationScreen::chooseFromMap()
{
    dismissKeyboard();
    startDetached(openMapPicker());
}

QCoro::Task<> AddSingleLocationScreen::openMapPicker()
{
    QPointer self(this);
    PickAddressArguments arguments;
    const RouteStop &from = m_search.referenceLocation();
    // The coordinates are copied into the arguments before the wait, so the reference to the
    // search's own point is not needed afterwards.
    arguments.latLng = LatLng{from.lat, from.lng};
    auto picking = m_context.navigator().pushFor<RouteStop>(RouteNames::pickAddress, QVariant::fromValue(arguments));
    const std::optional<RouteStop> picked = co_await picking;
    // Leaving the map without a pick keeps this screen open, with its text and suggestions as they
    // were.
    if (!self || !picked)
        co_return;
    chosen(*picked);
}

void AddSingleLocationScreen::chosen(const RouteStop &stop)
{
    m_context.close(QVariant::fromValue(stop));
}

void AddSingleLocationScreen::close()
{
    m_context.close();
}

} // namespace corvela
