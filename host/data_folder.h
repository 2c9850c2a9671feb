#pragma once
// Where a development process keeps the module's store, preferences and caches: the platform's
// data, settings and cache folders pointed into one folder of its own.

#include <QString>

namespace corvela::host {

// Points the platform's data, settings and cache folders into `dir`, before anything reads them.
void useDataFolder(const QString &dir);

// Names the application and its maker, under which the platform files the module's preferences.
// Call after the application object exists: without a maker's name the preferences report an
// access error on every read, as a host app without an identity would get.
void nameApplication();

} // namespace corvela::host
