#pragma once
// The address search that the route editor and the single address screen share: the text the
// rider searches for (from five characters, one request per change, focused on a reference
// point), whether the list shows results or the recent places, the suggestions of the last answer
// with their entrances, the Google source, and what a tap on a result or a recent place yields.
// A chosen place is recorded among the recent places, and the recent places are read again when
// the list comes back, after that record has been written, so the list shows the place.
// The owning screen forwards the answers of its address state holder and takes `chosen` stops.

#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/widget/frequent_used_list_model.h"
#include "presentation/widget/suggestion_list_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace corvela {

class AddressSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen's controller holds its address search")
    // The list shows the search results instead of the recent places.
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed FINAL)
    // The text the last search was for, shown in the search-on-Google row.
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed FINAL)
    // Search mode: the search-on-Google row; otherwise the attribution image.
    Q_PROPERTY(bool showsGoogleRow READ showsGoogleRow NOTIFY changed FINAL)
    Q_PROPERTY(corvela::SuggestionListModel *suggestions READ suggestions CONSTANT FINAL)
    Q_PROPERTY(corvela::FrequentUsedListModel *frequentPlaces READ frequentPlaces CONSTANT FINAL)
public:
    // Shorter texts are not searched (UTF-16 units).
    static constexpr int minSearchLength = 5;

    AddressSearch(std::shared_ptr<AddLocationCubit> cubit, RouteStop referenceLocation, QObject *parent = nullptr);

    bool isSearching() const { return m_isSearching; }
    QString searchText() const { return m_searchText; }
    bool showsGoogleRow() const { return !m_isGoogleResult && !m_searchedOnGoogle; }
    bool searchedOnGoogle() const { return m_searchedOnGoogle; }
    SuggestionListModel *suggestions() { return &m_suggestions; }
    FrequentUsedListModel *frequentPlaces() { return &m_frequentPlaces; }

    // The point searches are focused on.
    const RouteStop &referenceLocation() const { return m_referenceLocation; }
    void setReferenceLocation(const RouteStop &stop) { m_referenceLocation = stop; }

    // Reads the recent places.
    void loadRecentPlaces();
    // The rider's text changed: from five characters the list shows results and `text` is
    // searched, shorter texts show the recent places. Returns whether it searched.
    bool edit(const QString &text);
    // The text shown in the Google row, without a search (a field emptied by its clear button).
    void setSearchText(const QString &text);
    // Searches the Google source for the search text.
    void searchOnGoogle();
    // The next search is no longer one the rider asked of Google.
    void forgetGoogle();
    // The list shows the recent places again (read anew).
    void endSearch();

    // What the address state holder answered.
    void showAnswer(const AutoComplete &answer);
    void takeDetail(const PlaceDetail &detail);

    // A tapped suggestion: search mode ends, and one that carries its position is chosen at once;
    // another is chosen when its detail arrives.
    void chooseSuggestion(int row);
    // A suggestion with entrances, taken as it is.
    void choosePlace(int row);
    // Entrance `entrance` of the suggestion in `row`, marked as the only one chosen.
    void chooseEntrance(int row, int entrance);
    // A recent place (recorded again).
    void chooseRecentPlace(int row);

Q_SIGNALS:
    void changed();
    // The rider chose `stop`; a suggestion or an entrance is being recorded as a recent place.
    void chosen(const corvela::RouteStop &stop);

private:
    void setSearching(bool searching);
    void search(std::optional<QString> source);
    // Records `stop` as a recent place, ends search mode and hands it on.
    void take(const RouteStop &stop);
    QCoro::Task<> record(RouteStop stop);

    std::shared_ptr<AddLocationCubit> m_cubit;
    RouteStop m_referenceLocation;
    bool m_isSearching = false;
    QString m_searchText;
    bool m_isGoogleResult = false;
    bool m_searchedOnGoogle = false;
    // Recent places being written, and a read of them waiting for those writes.
    int m_recording = 0;
    bool m_reloadWanted = false;
    SuggestionListModel m_suggestions;
    FrequentUsedListModel m_frequentPlaces;
};

} // namespace corvela
