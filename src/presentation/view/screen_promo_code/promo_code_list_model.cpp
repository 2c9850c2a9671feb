/*
 * Maps each PromoCode to the roles of a ticket card, one small getter per role. The spoken title
 * is built from the card title, so both fall back to the code's id in the same cases.
 */
#include "presentation/view/screen_promo_code/promo_code_list_model.h"

#include "utils/date_time_format.h"
#include "utils/number_utils.h"

#include <QTextDocumentFragment>

namespace corvela {

PromoCodeListModel::PromoCodeListModel(QObject *parent)
    : RecordListModel(
          {{"title", [](const PromoCode &c) { return QVariant(cardTitle(c)); }},
           {"spokenTitle", [](const PromoCode &c) { return QVariant(spokenTitle(c)); }},
           {"endTime", [](const PromoCode &c) { return QVariant(DateTimeUtils::formatDateTimeByPattern(c.endTime)); }},
           {"remainingUse",
            [](const PromoCode &c) {
                return QVariant(QStringLiteral("x") + NumberUtils::formatNumber(double(c.remainingUse)));
            }},
           {"imageUrl", [](const PromoCode &c) { return QVariant(c.imageUrl); }},
           {"valid", [](const PromoCode &c) { return QVariant(c.valid.value_or(false)); }}},
          parent)
{}

QString PromoCodeListModel::cardTitle(const PromoCode &code)
{
    // A missing description and an empty one are treated alike: both give way to the id.
    return code.description && !code.description->isEmpty() ? *code.description : code.id;
}

QString PromoCodeListModel::spokenTitle(const PromoCode &code)
{
    // fromHtml drops the tags, and simplified() folds line breaks into single spaces:
    // "<b>10%</b><br>off" is read as "10% off".
    return QTextDocumentFragment::fromHtml(cardTitle(code)).toPlainText().simplified();
}

} // namespace corvela
