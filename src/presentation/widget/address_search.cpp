/*
 * Runs one address search for a screen: text edits become autocomplete requests, the screen passes
 * the answers back in, and a tapped result leaves through `chosen`. Leaving search mode triggers a
 * fresh read of the recent places. That read is put off while a chosen place is still being
 * written, so recording has to start before search mode ends. Requests and writes run detached,
 * and writes are counted to know when the delayed read may run.
 */
#include "presentation/widget/address_search.h"

#include "core/async/detached.h"
#include "core/logger.h"

namespace corvela {

namespace {

// The stop of a suggestion; nothing (logged) for one whose geometry holds no coordinates.
std::optional<RouteStop> stopOf(const Feature &suggestion)
{
    try {
        return suggestion.mapToRouteStop();
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
        return std::nullopt;
    }
}

} // namespace

// `cubit` must not be null, as it is dereferenced here. The recent places are built from the
// member, since the parameter has already been moved from.
AddressSearch::AddressSearch(std::shared_ptr<AddLocationCubit> cubit, RouteStop referenceLocation, QObject *parent)
    : QObject(parent)
    , m_cubit(std::move(cubit))
    , m_referenceLocation(std::move(referenceLocation))
    , m_frequentPlaces(*m_cubit)
{}

void AddressSearch::loadRecentPlaces()
{
    // A read started before a record is written would miss the place just chosen.
    if (m_recording > 0) {
        // Several requests made during a write collapse into this one flag, and record() does the
        // single read.
        m_reloadWanted = true;
        return;
    }
    m_frequentPlaces.load();
}

bool AddressSearch::edit(const QString &text)
{
    m_searchText = text;
    // The text is counted untrimmed: "Main" (4) shows the recent places, while "Main " (5) is
    // searched.
    const bool searching = text.size() >= minSearchLength;
    setSearching(searching);
    if (searching)
        search(std::nullopt);
    Q_EMIT changed();
    return searching;
}

void AddressSearch::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void AddressSearch::searchOnGoogle()
{
    // Set along with the request, so the Google row hides at once instead of waiting for the
    // answer.
    m_searchedOnGoogle = true;
    setSearching(true);
    search(QStringLiteral("google"));
    Q_EMIT changed();
}

void AddressSearch::forgetGoogle()
{
    if (!m_searchedOnGoogle)
        return;
    m_searchedOnGoogle = false;
    Q_EMIT changed();
}

void AddressSearch::endSearch()
{
    if (!m_isSearching)
        return;
    setSearching(false);
    Q_EMIT changed();
}

void AddressSearch::setSearching(bool searching)
{
    // Only the step from searching to not searching counts; typing a second short text does not
    // read the places again.
    const bool left = m_isSearching && !searching;
    m_isSearching = searching;
    // The recent places are read again each time the list comes back.
    if (left)
        loadRecentPlaces();
}

void AddressSearch::search(std::optional<QString> source)
{
    startDetached(m_cubit->queryAutoComplete(
        QueryAutoCompleteParam::around(m_referenceLocation, m_searchText, std::move(source))));
}

void AddressSearch::showAnswer(const AutoComplete &answer)
{
    // Judged anew for each answer, so the Google row can return after an answer without that
    // source, provided forgetGoogle() has been called.
    m_isGoogleResult = answer.sourceList.contains(QStringLiteral("google"));
    m_suggestions.reset(answer.features);
    Q_EMIT changed();
}

void AddressSearch::takeDetail(const PlaceDetail &detail)
{
    take(detail.mapToRouteStop());
}

void AddressSearch::chooseSuggestion(int row)
{
    if (!m_suggestions.isValidRow(row))
        return;
    const Feature suggestion = m_suggestions.at(row);
    // A position needs two coordinates; with fewer, the place detail is requested and takeDetail()
    // finishes the choice.
    if (suggestion.geometry && suggestion.geometry->coordinates.size() >= 2) {
        if (const auto stop = stopOf(suggestion)) {
            take(*stop);
            return;
        }
        // The position could not be converted, which stopOf() has logged: search mode ends and
        // nothing is chosen.
        endSearch();
        return;
    }
    endSearch();
    startDetached(m_cubit->getPlaceDetail(suggestion));
}

void AddressSearch::choosePlace(int row)
{
    if (!m_suggestions.isValidRow(row))
        return;
    if (const auto stop = stopOf(m_suggestions.at(row)))
        take(*stop);
}

void AddressSearch::chooseEntrance(int row, int entrance)
{
    // The entrance is marked in the model first, so the stop built next is made from the updated
    // suggestion.
    if (!m_suggestions.selectEntrance(row, entrance))
        return;
    if (const auto stop = stopOf(m_suggestions.at(row)))
        take(*stop);
}

void AddressSearch::chooseRecentPlace(int row)
{
    // Does not go through take(), because select() already records the place and it would be
    // recorded twice.
    if (const auto stop = m_frequentPlaces.select(row))
        Q_EMIT chosen(*stop);
}

void AddressSearch::take(const RouteStop &stop)
{
    // Recorded first: the recent places read when search mode ends wait for this write.
    startDetached(record(stop));
    endSearch();
    Q_EMIT chosen(stop);
}

QCoro::Task<> AddressSearch::record(RouteStop stop)
{
    // This object may be destroyed while the write is pending, so no member is touched after the
    // wait until `self` is checked.
    QPointer self(this);
    // Counted before the first suspension, so the endSearch() that follows in take() already sees
    // the write.
    ++m_recording;
    auto saving = m_cubit->saveRouteStop(std::move(stop));
    try {
        co_await saving;
    } catch (...) {
        // A record that fails changes nothing but must not hold up the next read.
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
    }
    if (!self)
        co_return;
    // With two writes overlapping, the first to finish takes the count from 2 to 1 and reads
    // nothing; the second reaches 0 and does the delayed read once.
    if (--m_recording == 0 && m_reloadWanted) {
        m_reloadWanted = false;
        m_frequentPlaces.load();
    }
}

} // namespace corvela
