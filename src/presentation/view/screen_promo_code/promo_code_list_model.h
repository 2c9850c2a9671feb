#pragma once
// The promo codes of the list screen as ticket cards: roles `title` (the description, or the code
// when that is missing or empty; it may hold markup), `spokenTitle` (the same as plain text, for
// screen readers), `endTime` (formatted), `remainingUse` ("x" and the count),
// `imageUrl` and `valid`.

#include "domain/entities/promo_code.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class PromoCodeListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<PromoCode>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the promo code list screen holds its codes")
public:
    explicit PromoCodeListModel(QObject *parent = nullptr);

    static QString cardTitle(const PromoCode &code);
    static QString spokenTitle(const PromoCode &code);
};

} // namespace corvela
