/*
 * Keeps a map, its target place and the confirm panel in step with the cubit. Camera moves and the
 * wheel go to the cubit; a looked-up place returns through onState, which replaces the target,
 * redraws the entrance markers and moves the camera there. While the code itself moves the camera,
 * the map is marked as processing, and a delayed call lifts that mark afterwards. The coroutines
 * can outlive the screen, so after each wait they check a guarded pointer or use locals only.
 */
#include "presentation/view/screen_pick_address/map_address_screen.h"

#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/extensions/string_extension.h"
#include "platform_channel/platform_channel.h"
#include "presentation/utils/map_util.h"
#include "presentation/widget/map/map_widget_state.h"

#include <QTimer>

namespace corvela {

namespace {

// The entrances the wheel and the map offer: a pickup's, when it has any.
const QList<Entrance> *offeredEntrances(const std::optional<RouteStop> &target, bool isPickup)
{
    // The result points into the target passed in, so it holds only while that target is alive and
    // unchanged.
    if (!isPickup || !target || !target->entrances || target->entrances->isEmpty())
        return nullptr;
    return &*target->entrances;
}

} // namespace

MapAddressScreen::MapAddressScreen(ScreenContext context, std::shared_ptr<PickAddressCubit> cubit, Settings settings)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_settings(std::move(settings))
    // Quietly: a lookup shows only the indicator over the map, never the modal one, so the map
    // can still be moved while it runs.
    , m_listener(m_context.listenQuietly(*m_cubit, [this](const PickAddressCubitState &state) { onState(state); }))
{
    // Both timers are only set up here and run from start(). Precise timers are used because Qt's
    // default coarse ones may be off by 5%, or 25 ms in 500.
    m_startTimer.setSingleShot(true);
    m_startTimer.setTimerType(Qt::PreciseTimer);
    m_startTimer.setInterval(kMapDelay);
    connect(&m_startTimer, &QTimer::timeout, this, &MapAddressScreen::startFromArguments);
    m_actionsTimer.setSingleShot(true);
    m_actionsTimer.setTimerType(Qt::PreciseTimer);
    m_actionsTimer.setInterval(kActionsDelay);
    connect(&m_actionsTimer, &QTimer::timeout, this, [this] { m_actionsShown = true; });
}

// The debouncer goes with the screen: a wheel choice still waiting is dropped.
MapAddressScreen::~MapAddressScreen() = default;

QUrl MapAddressScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_pick_address/MapAddressScreen.qml"));
}

QString MapAddressScreen::confirmTitle() const
{
    return m_context.tr(isPickup() ? QStringLiteral("confirm_pick_up_location")
                                   : QStringLiteral("confirm_drop_off_location"));
}

QString MapAddressScreen::pinImage() const
{
    return isPickup() ? QStringLiteral("res/image/ic_pickup_map.png") : QStringLiteral("res/image/ic_dropoff_map.png");
}

QVariant MapAddressScreen::initialTarget() const
{
    // A stop takes precedence over a bare position here, whereas startFromArguments tries the
    // position first.
    const PickAddressArguments &arguments = m_settings.arguments;
    if (arguments.routeStop)
        return QVariant::fromValue(arguments.routeStop->position());
    if (arguments.latLng)
        return QVariant::fromValue(*arguments.latLng);
    return {};
}

QString MapAddressScreen::shortAddress() const
{
    return m_target ? m_target->shortAddress : QString();
}

QString MapAddressScreen::address() const
{
    return m_target ? m_target->address : QString();
}

QString MapAddressScreen::noAddressText() const
{
    return m_nothingHere ? m_context.tr(QStringLiteral("no_address_here")) : QString();
}

QStringList MapAddressScreen::entranceNames() const
{
    QStringList names;
    if (const auto *entrances = offeredEntrances(m_target, isPickup()))
        for (const Entrance &entrance : *entrances)
            names.append(entrance.shortName);
    return names;
}

int MapAddressScreen::selectedEntrance() const
{
    const auto *entrances = offeredEntrances(m_target, isPickup());
    if (!entrances)
        return -1;
    // The first marked entrance wins: marks of no, yes, yes give row 1. When none is marked, the
    // wheel rests on row 0.
    for (qsizetype i = 0; i < entrances->size(); ++i)
        if (entrances->at(i).isSelected)
            return int(i);
    return 0;
}

bool MapAddressScreen::confirmEnabled() const
{
    // Until the cubit has sent a ConfirmBtnState its part counts as enabled, so at first only the
    // missing target holds confirm back.
    return m_target.has_value() && m_latestConfirm.value_or(true);
}

bool MapAddressScreen::changeEnabled() const
{
    return m_latestConfirm.value_or(true);
}

void MapAddressScreen::onState(const PickAddressCubitState &state)
{
    // The busy mark shows while the latest state is a loading one: a drag meanwhile hides it.
    const auto *loading = std::get_if<UILoadingState>(&state);
    m_isLoading = loading && loading->isLoading;
    std::visit(overloaded{
                   [](const UILoadingState &) {},
                   [this](const DraggingState &dragging) { m_isDragging = dragging.isDragging; },
                   [this](const ConfirmBtnState &confirm) { setLatestConfirm(confirm.enabled); },
                   [this](const PickAddressState &result) {
                       // Set before setTarget, because the targetChanged emitted there also
                       // announces noAddressText.
                       m_nothingHere = !result.targetAddress;
                       setTarget(result.targetAddress);
                       startDetached(updateMap(result.targetAddress));
                   },
                   [](const UIInitialState &) {},
               },
               state);
}

void MapAddressScreen::setTarget(const std::optional<RouteStop> &target)
{
    // A wheel choice still waiting names a row of the old target's entrances and must not be
    // applied to the new one. Both signals follow because confirmEnabled depends on the target as
    // well.
    m_entranceDebouncer.cancel();
    m_target = target;
    Q_EMIT targetChanged();
    Q_EMIT buttonsChanged();
}

void MapAddressScreen::setLatestConfirm(bool enabled)
{
    m_latestConfirm = enabled;
    Q_EMIT buttonsChanged();
}

void MapAddressScreen::start()
{
    m_startTimer.start();
    m_actionsTimer.start();
}

void MapAddressScreen::startFromArguments()
{
    const PickAddressArguments &arguments = m_settings.arguments;
    if (arguments.latLng)
        startDetached(m_cubit->geoLocation(*arguments.latLng));
    else if (arguments.routeStop)
        m_cubit->initTargetAddress(*arguments.routeStop);
    else
        m_context.close();
}

// The target is taken by value: the coroutine goes on after onState has returned, when a reference
// into the state could dangle.
QCoro::Task<> MapAddressScreen::updateMap(std::optional<RouteStop> target)
{
    const QPointer<MapWidgetController> controller = &m_map;
    controller->processing(true);
    controller->clearMarkers();
    if (const auto *entrances = offeredEntrances(target, isPickup())) {
        QList<MapMarker> markers;
        // An entrance without coordinates gets no marker but keeps its row in the wheel, so
        // markers and rows need not match one to one.
        for (const Entrance &entrance : *entrances)
            if (const auto position = entrance.getLatLng())
                markers.append(
                    MapUtil::createSuggestionMarker(QStringLiteral("entrance_") + entrance.shortName, *position));
        controller->addMarkers(markers);
    }
    // Without a target the camera stays where it is; the old markers are gone and the map is
    // released after the same delay.
    if (target) {
        auto moving = controller->animateCamera(CameraUpdate::newLatLng(target->position()));
        // Not moved: the screen is going.
        if (!co_await moving)
            co_return;
    }
    // Only locals from here on: the screen may have gone while the camera moved.
    if (controller)
        QTimer::singleShot(kSettleDelay, controller, [controller] { controller->processing(false); });
}

QCoro::Task<> MapAddressScreen::animateMap(LatLng position)
{
    const QPointer<MapWidgetController> controller = &m_map;
    controller->processing(true);
    auto moving = controller->animateCamera(CameraUpdate::newLatLng(position));
    if (!co_await moving)
        co_return;
    // The controller is the timer's context object, so the delayed call is dropped if the
    // controller is destroyed first.
    if (controller)
        QTimer::singleShot(kEntranceSettleDelay, controller, [controller] { controller->processing(false); });
}

void MapAddressScreen::cameraMoving()
{
    m_cubit->onMapCameraMoving();
}

void MapAddressScreen::cameraMoved(const CameraPosition &position)
{
    startDetached(m_cubit->onMapCameraMoved(position.target));
}

void MapAddressScreen::myLocation()
{
    startDetached(moveToMyLocation());
}

QCoro::Task<> MapAddressScreen::moveToMyLocation()
{
    QPointer self(this);
    auto asking = PlatformChannel::getCurrentLocation();
    const std::optional<RouteStop> current = co_await asking;
    if (!self || !current)
        co_return;
    const LatLng position{current->lat, current->lng};
    // The jump happens while the map takes no touches, when cameraMoved is not reported, so the
    // lookup for the new centre is started explicitly below.
    m_map.processing(true);
    m_map.moveCamera(CameraUpdate::newLatLngZoom(position, MapWidgetState::kZoom));
    m_map.processing(false);
    startDetached(m_cubit->onMapCameraMoved(position));
}

void MapAddressScreen::entranceSettled(int row)
{
    m_entranceDebouncer.run([this, row] { takeEntrance(row); });
}

void MapAddressScreen::takeEntrance(int row)
{
    // The target may have no entrances to offer, and the cubit may refuse the row; either way the
    // target and the camera stay as they are.
    if (!offeredEntrances(m_target, isPickup()) || !m_cubit->selectEntrance(row))
        return;
    // The cubit's copy carries the new selection. setTarget is not used, since a target was there
    // before and only its content changes, which leaves the buttons as they were.
    m_target = m_cubit->targetAddress();
    Q_EMIT targetChanged();
    startDetached(animateMap(m_target->position()));
}

QString MapAddressScreen::clippedNote(const QString &note) const
{
    return clippedToCharacters(note, kNoteMaxLength);
}

void MapAddressScreen::confirm(const QString &note)
{
    if (!m_actionsShown || !confirmEnabled())
        return;
    // The note is clipped first and trimmed second, so outer spaces count towards the limit: two
    // spaces and 100 letters are cut to 100 characters and arrive as 98 letters.
    onConfirmTap(m_target, clippedNote(note).trimmed());
}

void MapAddressScreen::change()
{
    // Unlike confirm, this needs no target, so the rider can change the address even where the
    // lookup found nothing.
    if (!m_actionsShown || !showChangeButton() || !changeEnabled())
        return;
    onChangeTap();
}

void MapAddressScreen::back()
{
    // The text result lets the opener tell the back button from the close without a result in
    // startFromArguments.
    m_context.close(QStringLiteral("back"));
}

} // namespace corvela
