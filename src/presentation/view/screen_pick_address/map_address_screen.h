#pragma once
// The base of every screen that confirms one point on the map: the map moves under a fixed pin,
// the place under it is looked up (PickAddressCubit), a pickup offers its entrances on a wheel,
// and the rider confirms the point with an optional note. What confirm and change do is the
// concrete screen's: PickAddressScreen hands the point back, ConfirmDestinationScreen books it.
// The view is MapAddressScreen.qml for every concrete screen.

#include "config/routes/pick_address_arguments.h"
#include "core/debouncer.h"
#include "presentation/blocs/pick_address/pick_address_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/map/camera_position.h"
#include "presentation/widget/map/map_widget_controller.h"

#include <QObject>
#include <QProperty>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace corvela {

class MapAddressScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(bool isPickup READ isPickup CONSTANT FINAL)
    Q_PROPERTY(bool showChangeButton READ showChangeButton CONSTANT FINAL)
    Q_PROPERTY(bool showNote READ showNote CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize CONSTANT FINAL)
    Q_PROPERTY(bool titleBold READ titleBold CONSTANT FINAL)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT FINAL)
    // The centre pin's image (an asset path).
    Q_PROPERTY(QString pinImage READ pinImage CONSTANT FINAL)
    // Where the camera starts: a LatLng, or nothing for the map's default.
    Q_PROPERTY(QVariant initialTarget READ initialTarget CONSTANT FINAL)
    Q_PROPERTY(QString shortAddress READ shortAddress NOTIFY targetChanged FINAL)
    Q_PROPERTY(QString address READ address NOTIFY targetChanged FINAL)
    // After a look-up that found no place within reach of the pin: what to tell the rider (there
    // is no address here, move the pin); empty otherwise.
    Q_PROPERTY(QString noAddressText READ noAddressText NOTIFY targetChanged FINAL)
    // The short names of the target's entrances when the wheel is shown (a pickup with entrances).
    Q_PROPERTY(QStringList entranceNames READ entranceNames NOTIFY targetChanged FINAL)
    // The selected entrance's row in `entranceNames`; -1 without entrances.
    Q_PROPERTY(int selectedEntrance READ selectedEntrance NOTIFY targetChanged FINAL)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY buttonsChanged FINAL)
    Q_PROPERTY(bool changeEnabled READ changeEnabled NOTIFY buttonsChanged FINAL)
    // The map is being moved by the rider: the pin rises over its shadow mark.
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged BINDABLE bindableIsDragging FINAL)
    // The latest state is a running nearby-places lookup (the busy mark over the map).
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading FINAL)
    // What the map shows: the entrance dots, the camera on the target; busy while it moves there.
    Q_PROPERTY(corvela::MapWidgetController *map READ map CONSTANT FINAL)
    // The map view is made this long after the screen opens (kMapDelay).
    Q_PROPERTY(int mapDelayMilliseconds READ mapDelayMilliseconds CONSTANT FINAL)
    // Confirm and change show (and take taps) kActionsDelay after the panel first shows.
    Q_PROPERTY(bool actionsShown READ actionsShown NOTIFY actionsShownChanged BINDABLE bindableActionsShown FINAL)

public:
    static constexpr int kNoteMaxLength = 100;
    // The map view is made, and the start point looked up, this long after the screen opened.
    static constexpr std::chrono::milliseconds kMapDelay{500};
    static constexpr std::chrono::milliseconds kActionsDelay{500};
    // After the map has moved to a looked-up target, it takes touches again this much later.
    static constexpr std::chrono::milliseconds kSettleDelay{1500};
    // After the map has moved to an entrance from the wheel, likewise.
    static constexpr std::chrono::milliseconds kEntranceSettleDelay{2000};

    struct Settings
    {
        PickAddressArguments arguments;
        bool showChangeButton = false;
        bool showNote = false;
        QString title;
        int titlePixelSize = 16;
        bool titleBold = true;
    };

    MapAddressScreen(ScreenContext context, std::shared_ptr<PickAddressCubit> cubit, Settings settings);
    ~MapAddressScreen() override;

    static QUrl view();
    // Once on the stack: after kMapDelay the screen starts from its position or stop, or closes
    // without either; after kActionsDelay confirm and change show.
    void start();

    bool isPickup() const { return m_settings.arguments.isPickup; }
    bool showChangeButton() const { return m_settings.showChangeButton; }
    bool showNote() const { return m_settings.showNote; }
    const QString &title() const { return m_settings.title; }
    int titlePixelSize() const { return m_settings.titlePixelSize; }
    bool titleBold() const { return m_settings.titleBold; }
    QString confirmTitle() const;
    QString pinImage() const;
    QVariant initialTarget() const;
    QString shortAddress() const;
    QString address() const;
    QString noAddressText() const;
    QStringList entranceNames() const;
    int selectedEntrance() const;
    bool confirmEnabled() const;
    bool changeEnabled() const;
    bool isDragging() const { return m_isDragging; }
    QBindable<bool> bindableIsDragging() { return &m_isDragging; }
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    const std::optional<RouteStop> &targetAddress() const { return m_target; }
    MapWidgetController *map() { return &m_map; }
    int mapDelayMilliseconds() const { return int(kMapDelay.count()); }
    bool actionsShown() const { return m_actionsShown; }
    QBindable<bool> bindableActionsShown() { return &m_actionsShown; }
    Q_INVOKABLE void cameraMoving();
    // The camera has come to rest at `position` (reported only while the map takes touches).
    Q_INVOKABLE void cameraMoved(const corvela::CameraPosition &position);
    // The my-location button: the host's current location, when it knows one, becomes the centre.
    Q_INVOKABLE void myLocation();
    // The entrance wheel came to rest on `row`; the choice is taken once the wheel stays there.
    Q_INVOKABLE void entranceSettled(int row);
    // The note as the field may hold it: its first 100 characters, counted and cut whole (a
    // field's own length limit counts UTF-16 units and would cut an emoji in half).
    Q_INVOKABLE QString clippedNote(const QString &note) const;
    // The confirm button with the note field's text.
    Q_INVOKABLE void confirm(const QString &note);
    Q_INVOKABLE void change();
    // The back button: closes with "back".
    Q_INVOKABLE void back();

Q_SIGNALS:
    void targetChanged();
    void buttonsChanged();
    void isDraggingChanged();
    void isLoadingChanged();
    void actionsShownChanged();

protected:
    const ScreenContext &context() const { return m_context; }
    // What the concrete screen does with the confirmed point (none when there is no target) and
    // the trimmed note.
    virtual void onConfirmTap(const std::optional<RouteStop> &routeStop, const QString &note) = 0;
    virtual void onChangeTap() = 0;

private:
    void startFromArguments();
    void onState(const PickAddressCubitState &state);
    void setTarget(const std::optional<RouteStop> &target);
    void setLatestConfirm(bool enabled);
    // Draws the target's entrances (a pickup only) and moves the camera to it; the map takes no
    // touches meanwhile.
    QCoro::Task<> updateMap(std::optional<RouteStop> target);
    QCoro::Task<> animateMap(LatLng position);
    QCoro::Task<> moveToMyLocation();
    void takeEntrance(int row);

    ScreenContext m_context;
    std::shared_ptr<PickAddressCubit> m_cubit;
    Settings m_settings;
    MapWidgetController m_map;
    QTimer m_startTimer;
    QTimer m_actionsTimer;
    std::optional<RouteStop> m_target;
    bool m_nothingHere = false;
    // The latest ConfirmBtnState; none before the first.
    std::optional<bool> m_latestConfirm;
    Debouncer m_entranceDebouncer;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(MapAddressScreen, bool, m_isDragging, false,
                                         &MapAddressScreen::isDraggingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(MapAddressScreen, bool, m_isLoading, false,
                                         &MapAddressScreen::isLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(MapAddressScreen, bool, m_actionsShown, false,
                                         &MapAddressScreen::actionsShownChanged)
    std::unique_ptr<BlocListenerWidget<PickAddressCubit>> m_listener;
};

} // namespace corvela
