#include "presentation/view/screen_add_single_location/add_single_location_screen.h"

#include "config/routes/pick_address_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "utils/logger.h"

namespace corvela {

namespace {

// Shorter texts are not searched.
constexpr int minSearchLength = 5;

} // namespace

RouteStop AddSingleLocationScreen::defaultReferenceLocation()
{
    return RouteStop(QString(), 10.76947, 106.66332, QString());
}

AddSingleLocationScreen::AddSingleLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_frequentPlaces(*m_cubit)
    , m_listener(m_context.listen(*m_cubit, [this](const AddLocationState &state) { onState(state); }))
{}

AddSingleLocationScreen::~AddSingleLocationScreen() = default;

QUrl AddSingleLocationScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_add_single_location/AddSingleLocationScreen.qml"));
}

void AddSingleLocationScreen::start()
{
    m_frequentPlaces.load();
}

void AddSingleLocationScreen::onState(const AddLocationState &state)
{
    std::visit(overloaded{
                   [this](const UIDataLoadedState<AutoComplete> &answer) {
                       m_isGoogleResult = answer.data.sourceList.contains(QStringLiteral("google"));
                       m_suggestions.reset(answer.data.features);
                       Q_EMIT changed();
                   },
                   [this](const UIDataLoadedState<PlaceDetail> &detail) {
                       const RouteStop stop = detail.data.mapToRouteStop();
                       Logger::debug(QStringLiteral("Location lat ") + QString::number(stop.lat, 'g', 17));
                       Logger::debug(QStringLiteral("Location lng ") + QString::number(stop.lng, 'g', 17));
                       startDetached(m_cubit->saveRouteStop(stop));
                       chosen(stop);
                   },
                   [this](const UIDataLoadedState<std::optional<RouteStop>> &location) {
                       if (location.data)
                           m_referenceLocation = *location.data;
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

void AddSingleLocationScreen::textEdited(const QString &text)
{
    m_searchText = text;
    if (text.size() < minSearchLength) {
        m_isSearching = false;
    } else {
        m_isSearching = true;
        m_searchedOnGoogle = false;
        search(std::nullopt);
    }
    Q_EMIT changed();
}

void AddSingleLocationScreen::search(std::optional<QString> source)
{
    startDetached(m_cubit->queryAutoComplete(
        QueryAutoCompleteParam::around(m_referenceLocation, m_searchText, std::move(source))));
}

void AddSingleLocationScreen::selectSuggestion(int row)
{
    if (!m_suggestions.isValidRow(row))
        return;
    Q_EMIT dismissKeyboard();
    m_isSearching = false;
    Q_EMIT changed();
    const Feature suggestion = m_suggestions.at(row);
    if (suggestion.geometry && suggestion.geometry->coordinates.size() >= 2) {
        try {
            const RouteStop stop = suggestion.mapToRouteStop();
            startDetached(m_cubit->saveRouteStop(stop));
            chosen(stop);
        } catch (...) {
            Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
        }
        return;
    }
    startDetached(m_cubit->getPlaceDetail(suggestion));
}

void AddSingleLocationScreen::searchOnGoogle()
{
    Q_EMIT dismissKeyboard();
    m_searchedOnGoogle = true;
    m_isSearching = true;
    search(QStringLiteral("google"));
    Q_EMIT changed();
}

void AddSingleLocationScreen::selectFrequentPlace(int row)
{
    if (const auto stop = m_frequentPlaces.select(row))
        chosen(*stop);
}

void AddSingleLocationScreen::chooseFromMap()
{
    Q_EMIT dismissKeyboard();
    startDetached(openMapPicker());
}

QCoro::Task<> AddSingleLocationScreen::openMapPicker()
{
    QPointer self(this);
    PickAddressArguments arguments;
    arguments.latLng = LatLng{m_referenceLocation.lat, m_referenceLocation.lng};
    auto picking = m_context.navigator().pushFor<RouteStop>(RouteNames::pickAddress, QVariant::fromValue(arguments));
    const std::optional<RouteStop> picked = co_await picking;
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
