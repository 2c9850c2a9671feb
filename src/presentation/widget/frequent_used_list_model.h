#pragma once
// The recently used places a FrequentUsedWidget shows, newest first: read from the device store
// through the screen's address state holder, re-recorded when tapped. Roles `title` (the name
// with its chosen entrance) and `address`.

#include "domain/entities/route_stop.h"
#include "presentation/widget/record_list_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace corvela {

class AddLocationCubit;

class FrequentUsedListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<RouteStop>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen's controller holds its recent places")
public:
    static constexpr int noLimit = -1;

    // Listens to `cubit` for the stored places; shows at most `limit` of them (`noLimit`: all).
    explicit FrequentUsedListModel(AddLocationCubit &cubit, int limit = noLimit, QObject *parent = nullptr);

    // Asks for the stored places; the rows change when they arrive.
    void load();
    // The place of `row`, recorded again as recently used; nothing for a row that is not there.
    std::optional<RouteStop> select(int row);

private:
    void onState();

    QPointer<AddLocationCubit> m_cubit;
    int m_limit;
};

} // namespace corvela
