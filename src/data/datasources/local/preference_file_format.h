#pragma once
// The file format of the preference store: one JSON object of the keys and their values. Unlike
// the platform's text-file format it keeps each value's type, so a number stored under a key
// that holds texts is still a number when a later run reads it.

#include <QSettings>

namespace corvela {

// The format registered with QSettings (registered once, at the first call).
QSettings::Format preferenceFileFormat();

} // namespace corvela
