#pragma once
// The moment a record is made, in local time. Records are made by the thousand when an answer
// is read, and each local-time conversion re-checks the system time zone (a file system call),
// so the conversion is done once per millisecond and reused within it.

#include <QDateTime>

namespace corvela {

QDateTime recordNow();

} // namespace corvela
