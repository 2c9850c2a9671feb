#pragma once
// The controller of the single address screen: one field searched from five characters, the
// suggestions or the recent places, and the map picker; the chosen place is handed back as a stop.

#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/widget/frequent_used_list_model.h"
#include "presentation/widget/suggestion_list_model.h"

#include <QObject>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class AddSingleLocationScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    // Search mode: the search-on-Google row; otherwise the attribution image.
    Q_PROPERTY(bool showsGoogleRow READ showsGoogleRow NOTIFY changed)
    Q_PROPERTY(corvela::SuggestionListModel *suggestions READ suggestions CONSTANT)
    Q_PROPERTY(corvela::FrequentUsedListModel *frequentPlaces READ frequentPlaces CONSTANT)
public:
    // Where searches are focused unless a current location arrives.
    static RouteStop defaultReferenceLocation();

    AddSingleLocationScreen(ScreenContext context, std::shared_ptr<AddLocationCubit> cubit);
    ~AddSingleLocationScreen() override;

    static QUrl view();
    // Reads the recent places.
    void start();

    bool isSearching() const { return m_isSearching; }
    QString searchText() const { return m_searchText; }
    bool showsGoogleRow() const { return !m_isGoogleResult && !m_searchedOnGoogle; }
    SuggestionListModel *suggestions() { return &m_suggestions; }
    FrequentUsedListModel *frequentPlaces() { return &m_frequentPlaces; }
    const RouteStop &referenceLocation() const { return m_referenceLocation; }

    // Every edit of the field.
    Q_INVOKABLE void textEdited(const QString &text);
    Q_INVOKABLE void selectSuggestion(int row);
    // Searches the Google source for the field's text.
    Q_INVOKABLE void searchOnGoogle();
    Q_INVOKABLE void selectFrequentPlace(int row);
    Q_INVOKABLE void chooseFromMap();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void dismissKeyboard();

private:
    void onState(const AddLocationState &state);
    void search(std::optional<QString> source);
    void chosen(const RouteStop &stop);
    QCoro::Task<> openMapPicker();

    ScreenContext m_context;
    std::shared_ptr<AddLocationCubit> m_cubit;
    RouteStop m_referenceLocation = defaultReferenceLocation();
    bool m_isSearching = false;
    QString m_searchText;
    bool m_isGoogleResult = false;
    bool m_searchedOnGoogle = false;
    SuggestionListModel m_suggestions;
    FrequentUsedListModel m_frequentPlaces;
    std::unique_ptr<BlocListenerWidget<AddLocationCubit>> m_listener;
};

} // namespace corvela
