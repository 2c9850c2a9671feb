#pragma once
// The places of a search answer, in the answer's order: roles `title` (the name up to its first
// comma, after the chosen entrance's label), `subtitle` (the rest of the name), `haveEntrance`,
// `entrances` (their short labels), `selectedEntrance` (its row, -1 for none), `isMultiEntrance`
// (a place of many entrances, shown folded with a toggle) and `foldedEntrances` (how many
// entrances show before the toggle is used).

#include "domain/entities/feature.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class SuggestionListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<Feature>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen's controller holds its suggestions")
public:
    // The entrances of a multi-entrance place shown until the rider asks for all of them.
    static constexpr int entrancesShownFolded = 3;

    explicit SuggestionListModel(QObject *parent = nullptr);

    // Marks entrance `entrance` of the place in `row` as the only one chosen (the mark stays with
    // the place while the answer is shown). False when either is not there.
    bool selectEntrance(int row, int entrance);
};

} // namespace corvela
