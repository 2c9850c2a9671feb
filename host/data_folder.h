#pragma once
// Where a development process keeps the module's store, preferences and caches: the platform's
// data, settings and cache folders pointed into one folder of its own.

#include <QString>

namespace corvela::host {

// Points the platform's data, settings and cache folders into `dir`, before anything reads them.
void useDataFolder(const QString &dir);

} // namespace corvela::host
