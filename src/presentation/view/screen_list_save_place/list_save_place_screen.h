#pragma once
// The controller of the saved-places list: loads the user's places when it opens, hands the
// tapped one back as a stop (after recording it among the recent stops), and opens the add screen,
// putting the place it returns at the top without a reload.

#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/blocs/list_save_place/list_save_place_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/save_place_list_model.h"

#include <QObject>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class ListSavePlaceScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    // A load is running: the view shows nothing but its bar.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading FINAL)
    Q_PROPERTY(corvela::SavePlaceListModel *places READ places CONSTANT FINAL)
public:
    ListSavePlaceScreen(ScreenContext context, std::shared_ptr<ListSavePlaceCubit> cubit,
                        std::shared_ptr<AddLocationCubit> addLocation);
    ~ListSavePlaceScreen() override;

    static QUrl view();
    // Loads the places (once the route is on the stack).
    void start();

    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    SavePlaceListModel *places() { return &m_places; }

    // The back button: closes without a result.
    Q_INVOKABLE void back();
    // A tap on the place in `row`: closes with it as a stop.
    Q_INVOKABLE void selectPlace(int row);
    // The add row or the empty view's button.
    Q_INVOKABLE void addPlace();

Q_SIGNALS:
    void isLoadingChanged();

private:
    void onState(const ListSavePlaceState &state);
    QCoro::Task<> openAddScreen();

    ScreenContext m_context;
    std::shared_ptr<ListSavePlaceCubit> m_cubit;
    std::shared_ptr<AddLocationCubit> m_addLocation;
    SavePlaceListModel m_places;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ListSavePlaceScreen, bool, m_isLoading, true,
                                         &ListSavePlaceScreen::isLoadingChanged)
    std::unique_ptr<BlocListenerWidget<ListSavePlaceCubit>> m_listener;
};

} // namespace corvela
