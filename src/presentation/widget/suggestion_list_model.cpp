/*
 * Turns search features into rows, computing the entrance roles from each feature whenever a view
 * reads them. The chosen entrance is kept as a flag inside the feature itself, so selectEntrance
 * rewrites the record and the roles derived from it follow.
 */
#include "presentation/widget/suggestion_list_model.h"

#include <QStringList>

namespace corvela {

namespace {

// A feature without an entrance list yields an empty list of names, the same as one whose list is
// empty.
QStringList entranceNames(const Feature &f)
{
    QStringList names;
    for (const Entrance &e : f.properties.entrances.value_or(QList<Entrance>()))
        names.append(e.shortName);
    return names;
}

// Returns the first marked entrance; selectEntrance keeps at most one marked.
int selectedEntrance(const Feature &f)
{
    const QList<Entrance> entrances = f.properties.entrances.value_or(QList<Entrance>());
    for (int i = 0; i < entrances.size(); ++i) {
        if (entrances.at(i).isSelected)
            return i;
    }
    return -1;
}

// A place of many entrances shows its first few until the rider asks for all.
int foldedEntrances(const Feature &f)
{
    return f.isMultiEntrance() ? SuggestionListModel::entrancesShownFolded : int(f.entranceLength());
}

} // namespace

SuggestionListModel::SuggestionListModel(QObject *parent)
    : RecordListModel({{"title", [](const Feature &f) { return QVariant(f.nameAddress()); }},
                       {"subtitle", [](const Feature &f) { return QVariant(f.detailAddress()); }},
                       {"haveEntrance", [](const Feature &f) { return QVariant(f.haveEntrance()); }},
                       {"entrances", [](const Feature &f) { return QVariant(entranceNames(f)); }},
                       {"selectedEntrance", [](const Feature &f) { return QVariant(selectedEntrance(f)); }},
                       {"isMultiEntrance", [](const Feature &f) { return QVariant(f.isMultiEntrance()); }},
                       {"foldedEntrances", [](const Feature &f) { return QVariant(foldedEntrances(f)); }}},
                      parent)
{}

bool SuggestionListModel::selectEntrance(int row, int entrance)
{
    if (!isValidRow(row))
        return false;
    // Works on a copy because at() gives const access; storing it through set() is what emits
    // dataChanged, so views reread the row.
    Feature feature = at(row);
    if (!feature.properties.entrances || entrance < 0 || entrance >= feature.properties.entrances->size())
        return false;
    // Clears every mark first: choosing entrance 2 while 0 is marked leaves only 2.
    for (Entrance &e : *feature.properties.entrances)
        e.isSelected = false;
    (*feature.properties.entrances)[entrance].isSelected = true;
    set(row, std::move(feature));
    // Also true when that entrance was already chosen.
    return true;
}

} // namespace corvela
