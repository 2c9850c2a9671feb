#pragma once
// The controller of the route editor: one pickup and one or two drop-offs, each filled by search
// (with entrances), a saved or recent place or the map picker. It owns the route and every list;
// its address state holder only fetches. A pickup is tested for service before it is taken. With
// every stop filled it hands the route back, or goes on to destination confirmation.

#include "config/routes/add_location_arguments.h"
#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/frequent_used_list_model.h"
#include "presentation/widget/save_place_list_model.h"
#include "presentation/widget/search_view_type.h"
#include "presentation/widget/suggestion_list_model.h"

#include <QObject>
#include <QProperty>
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
    // Bumped on every change: the rows show their stops again unless the passenger types in them.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int slotCount READ slotCount NOTIFY changed)
    // The display name of each slot's stop, empty for an empty slot.
    Q_PROPERTY(QStringList slotTexts READ slotTexts NOTIFY changed)
    // The row kind (SearchView.Type) of each slot.
    Q_PROPERTY(QVariantList slotTypes READ slotTypes NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    // The focused row may hold the keyboard (not while another screen is on top, nor before the
    // passenger has touched a row).
    Q_PROPERTY(bool rowsMayFocus READ rowsMayFocus NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(bool isCurrentLocationPickup READ isCurrentLocationPickup NOTIFY changed)
    // The first current location has not arrived yet.
    Q_PROPERTY(bool locating READ locating NOTIFY changed)
    Q_PROPERTY(bool hasSavePlaces READ hasSavePlaces NOTIFY changed)
    // Search mode: the search-on-Google row; otherwise the attribution image.
    Q_PROPERTY(bool showsGoogleRow READ showsGoogleRow NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(corvela::SavePlaceListModel *savedPreview READ savedPreview CONSTANT)
    Q_PROPERTY(corvela::SavePlaceListModel *matchedSavePlaces READ matchedSavePlaces CONSTANT)
    Q_PROPERTY(corvela::SuggestionListModel *suggestions READ suggestions CONSTANT)
    Q_PROPERTY(corvela::FrequentUsedListModel *frequentPlaces READ frequentPlaces CONSTANT)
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

    int revision() const { return m_revision; }
    QString title() const;
    int slotCount() const { return int(m_routeStopList.size()); }
    QStringList slotTexts() const;
    QVariantList slotTypes() const;
    int currentIndex() const { return m_currentIndex; }
    bool rowsMayFocus() const { return !m_isNavigating && !m_awaitingFirstFocus; }
    bool isSearching() const { return m_isSearching; }
    bool isCurrentLocationPickup() const { return m_isCurrentLocationPickup; }
    bool locating() const { return m_locating; }
    bool hasSavePlaces() const { return !m_savePlaces.isEmpty(); }
    bool showsGoogleRow() const { return !m_isGoogleResult && !m_searchedOnGoogle; }
    QString searchText() const { return m_searchText; }
    SavePlaceListModel *savedPreview() { return &m_savedPreview; }
    SavePlaceListModel *matchedSavePlaces() { return &m_matchedSavePlaces; }
    SuggestionListModel *suggestions() { return &m_suggestions; }
    FrequentUsedListModel *frequentPlaces() { return &m_frequentPlaces; }

    const QList<std::optional<RouteStop>> &routeStopList() const { return m_routeStopList; }
    const RouteStop &referenceLocation() const { return m_referenceLocation; }
    bool isNavigating() const { return m_isNavigating; }

    // What the row of `slot` reports (its text stored first as the search text).
    Q_INVOKABLE void rowAction(corvela::SearchView::Action action, const QString &text, int slot);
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
    // The rows give up the keyboard.
    void dismissKeyboard();

private:
    void onState(const AddLocationState &state);
    void redraw();
    void setSearching(bool searching);
    void querySavePlace(const QString &text);
    void search(std::optional<QString> source);
    void tapSuggestLocation(const Feature &suggestion);
    void takeChosenStop(const RouteStop &stop);
    void setAddressTapped(const RouteStop &stop);
    void onPickupSupported(const RouteStop &stop);
    void onPickupNotSupported();
    void focusLastEmptySlot();
    void showConfirmDestinationScreen();
    QCoro::Task<> openConfirmDestination(QList<RouteStop> stops);
    QCoro::Task<> openSavePlaceList();
    QCoro::Task<> openAddSavePlace();
    QCoro::Task<> openMapPicker();

    ScreenContext m_context;
    std::shared_ptr<AddLocationCubit> m_cubit;
    bool m_openedWithIndex = false;
    bool m_needReturnResult = false;

    QList<std::optional<RouteStop>> m_routeStopList{std::nullopt, std::nullopt};
    int m_currentIndex = 1;
    RouteStop m_referenceLocation = defaultReferenceLocation();
    bool m_isSearching = false;
    QString m_searchText;
    QList<SavePlace> m_savePlaces;
    bool m_isGoogleResult = false;
    bool m_searchedOnGoogle = false;
    bool m_isNavigating = false;
    bool m_awaitingFirstFocus = true;
    bool m_isCurrentLocationPickup = true;
    bool m_locating = true;
    int m_revision = 0;

    SavePlaceListModel m_savedPreview;
    SavePlaceListModel m_matchedSavePlaces;
    SuggestionListModel m_suggestions;
    FrequentUsedListModel m_frequentPlaces;
    std::unique_ptr<BlocListenerWidget<AddLocationCubit>> m_listener;
};

} // namespace corvela
