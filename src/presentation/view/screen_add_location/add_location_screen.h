#pragma once
// The controller of the route editor: one pickup and one or two drop-offs, each filled by search
// (with entrances), a saved or recent place or the map picker. It owns the route being edited (a
// RouteDraft), what each row shows and which row holds the keyboard: the view asks nothing and
// decides nothing, it reports taps and the keyboard focus it gains or loses. A pickup is tested
// for service before it is taken. With every stop filled it hands the route back, or goes on to
// destination confirmation.

#include "config/routes/add_location_arguments.h"
#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/view/screen_add_location/route_draft.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/address_search.h"
#include "presentation/widget/route_row_list_model.h"
#include "presentation/widget/save_place_list_model.h"
#include "presentation/widget/search_view_type.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace corvela {

class AddLocationScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    // The focused slot is the pickup (a place with entrances is then given by an entrance).
    Q_PROPERTY(bool pickupFocused READ pickupFocused NOTIFY changed FINAL)
    Q_PROPERTY(bool hasSavePlaces READ hasSavePlaces NOTIFY changed FINAL)
    Q_PROPERTY(corvela::RouteRowListModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(corvela::AddressSearch *search READ search CONSTANT FINAL)
    Q_PROPERTY(corvela::SavePlaceListModel *savedPreview READ savedPreview CONSTANT FINAL)
    Q_PROPERTY(corvela::SavePlaceListModel *matchedSavePlaces READ matchedSavePlaces CONSTANT FINAL)
public:
    // Where searches are focused and the map starts until a current location arrives.
    static RouteStop defaultReferenceLocation();

    AddLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit,
                      std::optional<AddLocationArguments> arguments);
    ~AddLocationScreen() override;

    static QUrl view();
    // Loads the saved places, asks for the current location and the recent places, and starts
    // asking again each time the app comes back to the foreground.
    void start();

    QString title() const;
    bool pickupFocused() const { return m_draft.isPickupFocused(); }
    bool hasSavePlaces() const { return !m_savePlaces.isEmpty(); }
    RouteRowListModel *rows() { return &m_rows; }
    AddressSearch *search() { return &m_search; }
    SavePlaceListModel *savedPreview() { return &m_savedPreview; }
    SavePlaceListModel *matchedSavePlaces() { return &m_matchedSavePlaces; }

    const RouteDraft &draft() const { return m_draft; }
    // The row that holds the keyboard, nothing while the keyboard is closed.
    std::optional<int> keyboardRow() const { return m_keyboard; }
    bool isSearching() const { return m_search.isSearching(); }
    bool isCurrentLocationPickup() const { return m_isCurrentLocationPickup; }
    const RouteStop &referenceLocation() const { return m_search.referenceLocation(); }
    bool isNavigating() const { return m_isNavigating; }

    // What the row of `slot` reports: its field took the keyboard (Focus, with its text), was
    // edited (OnChanged, with the new text), its clear button or its right button was pressed.
    Q_INVOKABLE void rowAction(corvela::SearchView::Action action, const QString &text, int slot);
    // The row of `slot` lost the keyboard (a tap elsewhere, another screen on top).
    Q_INVOKABLE void rowBlurred(int slot);
    // The rider dragged the list: the keyboard closes.
    Q_INVOKABLE void listDragged();
    Q_INVOKABLE void selectSavedPlace(int row);
    Q_INVOKABLE void selectMatchedSavePlace(int row);
    Q_INVOKABLE void selectSuggestion(int row);
    // A suggestion with entrances: the place itself (drop-off only) or one of its entrances.
    Q_INVOKABLE void selectEntrancePlace(int row);
    Q_INVOKABLE void selectEntrance(int row, int entrance);
    Q_INVOKABLE void selectFrequentPlace(int row);
    Q_INVOKABLE void searchOnGoogle();
    Q_INVOKABLE void viewAllSavePlaces();
    Q_INVOKABLE void addSavePlace();
    Q_INVOKABLE void chooseFromMap();
    Q_INVOKABLE void close();

    // The app came back to the foreground.
    void appResumed();

Q_SIGNALS:
    void changed();

private:
    void onState(const AddLocationState &state);
    // Makes the rows show the draft: a row the rider is not typing in shows its stop again.
    void refreshRows();
    // The text a row shows when the rider is not typing in it.
    QString shownText(int slot) const;
    // `slot` holds the keyboard; a pickup standing for the current location empties its field.
    void giveKeyboard(int slot);
    void closeKeyboard();
    void rowFocused(int slot);
    void rowEdited(int slot, const QString &text);
    void querySavePlace(const QString &text);
    void setAddressTapped(const RouteStop &stop);
    void onPickupSupported(const RouteStop &stop);
    void onPickupNotSupported();
    // After a stop went in: the route goes on once complete; else, with `moveKeyboard`, the
    // keyboard follows the focus to the empty slot.
    void goOn(bool moveKeyboard);
    QCoro::Task<> openConfirmDestination(QList<RouteStop> stops);
    QCoro::Task<> openSavePlaceList();
    QCoro::Task<> openAddSavePlace();
    QCoro::Task<> openMapPicker();

    ScreenContext m_context;
    std::shared_ptr<AddLocationCubit> m_cubit;
    bool m_openedWithIndex = false;
    bool m_needReturnResult = false;

    RouteDraft m_draft;
    // What each row's field shows; the rider's typing in the row that holds the keyboard.
    QStringList m_fieldTexts;
    std::optional<int> m_keyboard;
    bool m_isNavigating = false;
    bool m_awaitingFirstFocus = true;
    bool m_isCurrentLocationPickup = true;
    bool m_locating = true;
    // The current location last put into the pickup by itself, while its service check runs.
    std::optional<RouteStop> m_foundPickup;
    QList<SavePlace> m_savePlaces;

    RouteRowListModel m_rows;
    AddressSearch m_search;
    SavePlaceListModel m_savedPreview;
    SavePlaceListModel m_matchedSavePlaces;
    std::unique_ptr<BlocListenerWidget<AddLocationCubit>> m_listener;
};

} // namespace corvela
