#pragma once
// The module's start: the host's configuration, then the root view; or, when the configuration
// is missing or unusable, straight back to the host.

#include "core/json/json_reader.h"

#include <QCoroTask>

namespace corvela {

// Asks the host for its configuration; closes the module without one, else starts runMain
// (not awaited). Needs ModuleHost to be attached.
QCoro::Task<> main();

// Brings the module up from the host's configuration object: localisation, AppConfig, the
// database of the configuration's user, registry, locale, root view. A store that cannot be opened is logged and the
// module starts without it; any other failure is logged and closes the module.
QCoro::Task<> runMain(Json config);

} // namespace corvela
