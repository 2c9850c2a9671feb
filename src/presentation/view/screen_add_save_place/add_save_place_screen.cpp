/*
 * Holds the data of a form for saving a place and sends it through the cubit. The setters and the
 * address search write into one body, and the changes that bear on validity run the check again,
 * which opens or shuts the way to saving. Sending is not awaited: the stored place comes back
 * later as a cubit state, and the listener closes the screen with it as the result.
 */
#include "presentation/view/screen_add_save_place/add_save_place_screen.h"

#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "utils/analytics/analytics_events.h"

namespace corvela {

AddSavePlaceScreen::AddSavePlaceScreen(ScreenContext context, std::shared_ptr<AddSavePlaceCubit> cubit,
                                       std::optional<QString> proposedName)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_selectedStop(QString(), 10.76947, 106.66332, QString())
    , m_listener(m_context.listen(*m_cubit, [this](const AddSavePlaceState &state) { onState(state); }))
{
    m_body.type = QStringLiteral("favorite_location");
    // Applied once, as the field's starting text; it alone cannot make the form valid.
    if (proposedName) {
        m_body.name = *proposedName;
        m_initialName = *proposedName;
    }
}

AddSavePlaceScreen::~AddSavePlaceScreen() = default;

QUrl AddSavePlaceScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_add_save_place/AddSavePlaceScreen.qml"));
}

// A loaded state carries the stored place, which becomes the result for whoever opened this
// screen. The initial state needs no reaction.
void AddSavePlaceScreen::onState(const AddSavePlaceState &state)
{
    std::visit(
        overloaded{
            [this](const UIDataLoadedState<SavePlace> &saved) { m_context.close(QVariant::fromValue(saved.data)); },
            [](const UIInitialState &) {},
        },
        state);
}

void AddSavePlaceScreen::validate()
{
    // The address detail and both contact fields are optional, so their setters do not come
    // through here. The location is a list of coordinates, empty until a stop has been chosen.
    m_isValid = !m_body.name.isEmpty() && !m_body.location.isEmpty() && !m_body.address.isEmpty();
}

void AddSavePlaceScreen::back()
{
    m_context.close();
}

void AddSavePlaceScreen::setName(const QString &name)
{
    m_body.name = name;
    validate();
}

void AddSavePlaceScreen::chooseAddress()
{
    startDetached(openAddressSearch());
}

QCoro::Task<> AddSavePlaceScreen::openAddressSearch()
{
    // The screen can be destroyed while the search is open, so members may be touched after the
    // wait only if this pointer still holds.
    QPointer self(this);
    auto choosing = m_context.navigator().pushFor<RouteStop>(RouteNames::addSingleLocation);
    const std::optional<RouteStop> chosen = co_await choosing;
    if (!self || !chosen)
        co_return;
    // Longitude goes first: a stop at latitude 10.5 and longitude 106.5 is stored as {106.5,
    // 10.5}.
    m_body.location = {chosen->lng, chosen->lat};
    m_body.address = chosen->address;
    m_selectedStop = *chosen;
    m_address = chosen->address;
    validate();
}

void AddSavePlaceScreen::setAddressDetail(const QString &text)
{
    m_body.addressDetail = text;
}

void AddSavePlaceScreen::setContactName(const QString &text)
{
    m_body.contactName = text;
}

void AddSavePlaceScreen::setContactNumber(const QString &text)
{
    m_body.contactNumber = text;
}

void AddSavePlaceScreen::save()
{
    // Guards against a call that does not come from the enabled button, so an incomplete body is
    // not sent.
    if (!m_isValid)
        return;
    startDetached(m_cubit->addSavePlace(m_body));
    m_context.track(AnalyticsEvents::homeNewSavedPlace(m_body.name, m_body.address, m_body.addressDetail,
                                                       m_body.contactName, m_body.contactNumber));
}

} // namespace corvela
