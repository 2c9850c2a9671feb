#include "main.h"

#include "config/app_config.h"
#include "config/language.h"
#include "config/settings.h"
#include "core/async/detached.h"
#include "core/logger.h"
#include "core/platform/root_view.h"
#include "data/datasources/local/app_database.h"
#include "injector/initialize_dependencies.h"
#include "platform_channel/module_host.h"
#include "platform_channel/platform_channel.h"

#include <exception>

namespace corvela {

QCoro::Task<> main()
{
    auto loadingConfig = PlatformChannel::getConfig();
    const std::optional<Json> config = co_await loadingConfig;
    if (!config) {
        ModuleHost::requestClose();
        co_return;
    }
    startDetached(runMain(*config));
}

QCoro::Task<> runMain(Json config)
{
    // 1. Localisation: the texts are read when the root view is shown in the run's language.

    // 2. The host's configuration.
    std::shared_ptr<AppConfig> appConfig;
    try {
        appConfig = std::make_shared<AppConfig>(AppConfig::create(config, Settings::current()));
    } catch (...) {
        Logger::error(QStringLiteral("Create app config error"), errorFromException(std::current_exception()));
        ModuleHost::requestClose();
        co_return;
    }

    // 3. The local database of this configuration's user (read after the configuration, so that
    // another rider on the same phone gets a store of their own).
    auto database = std::make_shared<AppDatabase>(AppDatabase::directoryFor(appConfig->userId));
    try {
        auto opening = database->initDb();
        co_await opening;
    } catch (...) {
        // Without its store the module cannot keep recent places or the pending order, but
        // booking needs neither: the module starts, and every call of the store fails as a value.
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
    }

    // Two-language texts from the back ends are chosen in the run's language.
    setCurrentLanguage(appConfig->language);

    // 4. The registry.
    initializeDependencies(appConfig, database);

    // 5. The root view in the configured language.
    const QLocale locale = getLocaleFromConfig(*appConfig);
    if (const auto rootView = ModuleHost::rootView())
        rootView->show(locale);
    else
        Logger::error(QStringLiteral("Error"), QStringLiteral("no surface to show the module on"));
}

} // namespace corvela
