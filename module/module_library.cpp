// The module's shared library for host apps: the QML module compiled into it, and the entry
// points of the C interface kept, since nothing inside the library calls them.

#include "corvela/ride_module.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

namespace {
[[gnu::used]] const void *const entryPoints[] = {
    reinterpret_cast<const void *>(&corvela_app_create),
    reinterpret_cast<const void *>(&corvela_module_create),
    reinterpret_cast<const void *>(&corvela_check_encoding),
    reinterpret_cast<const void *>(&corvela_set_log_handler),
};
} // namespace
