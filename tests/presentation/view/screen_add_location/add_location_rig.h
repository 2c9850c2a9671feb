/*
 * Opens the route editor for a test and turns its state into plain lists that can be compared.
 * Opening builds a cubit over the rig's fake use cases and hands the screen to the route together
 * with its arguments. A test scripts the fakes and later reads back what they were asked. Answers
 * the screen needs while opening have to be scripted before open(). The fakes belong to the rig,
 * so a second screen opened in it shares them, and the list helpers then read that newer screen.
 */
#pragma once
// The route editor over fake use cases, opened in a screen rig as the route table opens it.

#include "config/routes/route_names.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "domain/usecases/save_route_stop_use_case.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_add_location/add_location_screen.h"
#include "support/screen_rig.h"

namespace corvela::test {

using FakeAutoComplete = FakeUseCase<QueryAutoCompleteUsecase, AutoComplete, QueryAutoCompleteParam>;
using FakeSaveStop = FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

// The short name is the bare name and the address adds the district: "P" gives the address "P,
// District 1" and shows as "P" in slots().
inline RouteStop stop(const QString &name, double lat = 10.77, double lng = 106.70)
{
    return RouteStop(name + QStringLiteral(", District 1"), lat, lng, name);
}

// A suggestion that carries its position.
inline Feature suggestionAt(const QString &name, double lat, double lng, QList<Entrance> entrances = {})
{
    Feature f;
    // Longitude comes first, as in GeoJSON; swapping the two would put the place elsewhere without
    // any error.
    f.geometry = Geometry{QStringLiteral("Point"), {lng, lat}};
    f.properties.name = name + QStringLiteral(", District 1");
    if (!entrances.isEmpty())
        f.properties.entrances = entrances;
    return f;
}

// One service is enough for a pickup to count as served; tests use an empty list for a place
// without service.
inline QList<ServiceProvider> someServices()
{
    ServiceProvider ride;
    ride.id = QStringLiteral("bike");
    return {ride};
}

struct AddLocationRig
{
    explicit AddLocationRig(Language language = Language::en)
        : rig(language)
    {}

    ScreenRig rig;
    std::shared_ptr<FakeAutoComplete> search = std::make_shared<FakeAutoComplete>();
    std::shared_ptr<FakeSavePlaces> savePlaces = std::make_shared<FakeSavePlaces>();
    std::shared_ptr<FakePlaceDetail> detail = std::make_shared<FakePlaceDetail>();
    std::shared_ptr<FakeSaveStop> saveStop = std::make_shared<FakeSaveStop>();
    std::shared_ptr<FakeLocalStops> localStops = std::make_shared<FakeLocalStops>();
    std::shared_ptr<FakeServiceList> services = std::make_shared<FakeServiceList>();
    std::shared_ptr<FakeCurrentLocation> location = std::make_shared<FakeCurrentLocation>();
    // Set by open() and not owned here: the route gets the screen. The helpers below dereference
    // it, so open() must come first.
    AddLocationScreen *screen = nullptr;

    AddLocationScreen *open(std::optional<AddLocationArguments> arguments = std::nullopt)
    {
        screen = rig.open<AddLocationScreen>(
            RouteNames::addLocation,
            [this, arguments](const ScreenContext &context, Route &route) {
                auto cubit = route.addStateHolder(std::make_shared<AddLocationCubit>(
                    search, savePlaces, detail, saveStop, localStops, services, location));
                return std::make_unique<AddLocationScreen>(context, cubit, arguments);
            },
            arguments ? QVariant::fromValue(*arguments) : QVariant());
        return screen;
    }

    // The slots as their short names ("" for an empty slot).
    QStringList slots() const
    {
        QStringList out;
        for (const auto &s : screen->draft().slots())
            out.append(s ? s->shortAddress : QString());
        return out;
    }

    // What each row's field shows.
    QStringList fields() const
    {
        QStringList out;
        for (const RouteRow &row : screen->rows()->records())
            out.append(row.text);
        return out;
    }

    // The rows that must hold the keyboard (at most one).
    QList<int> focusedRows() const
    {
        // A list instead of a single index, so two rows claiming the keyboard at once would show
        // up in a comparison.
        QList<int> out;
        const QList<RouteRow> &rows = screen->rows()->records();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).focused)
                out.append(i);
        }
        return out;
    }
};

} // namespace corvela::test
