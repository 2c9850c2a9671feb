/*
 * Converts epoch seconds to local wall-clock text, using a fixed, numbers-only pattern.
 */
#include "utils/date_time_format.h"

#include <QDateTime>

namespace corvela::DateTimeUtils {

QString formatDateTimeByPattern(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).toString(QStringLiteral("dd/MM/yyyy, HH:mm"));
}

} // namespace corvela::DateTimeUtils
