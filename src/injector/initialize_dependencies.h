#pragma once
// Fills the registry at start-up with the run's shared services and the factories of
// repositories, use cases and state holders.

#include <memory>

namespace corvela {

struct AppConfig;
class AppDatabase;

// `database` has already been opened by start-up.
void initializeDependencies(std::shared_ptr<AppConfig> config, std::shared_ptr<AppDatabase> database);

} // namespace corvela
