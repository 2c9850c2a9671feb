#pragma once

#include <QString>

namespace corvela::DateTimeUtils {

// Whole seconds since the epoch as "dd/MM/yyyy, HH:mm" in the device's local time.
QString formatDateTimeByPattern(qint64 seconds);

} // namespace corvela::DateTimeUtils
