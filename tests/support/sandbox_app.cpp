/*
 * Builds the start-up in dependency order: temporary directory, sandbox, settings, host, store,
 * and last the registry, which needs the others ready. The application and organization names,
 * settings and registry are shared by the process, so two of these objects must not overlap.
 */
#include "support/sandbox_app.h"

#include "config/settings.h"
#include "data/datasources/local/app_database.h"
#include "injector/initialize_dependencies.h"
#include "injector/injector.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <stdexcept>

namespace corvela::test {

SandboxApp::SandboxApp(const QString &application, DevicePosition position)
{
    if (!m_dir.isValid())
        throw std::runtime_error("sandbox app: cannot make a temporary directory");
    QCoreApplication::setOrganizationName(QStringLiteral("corvela-test"));
    QCoreApplication::setApplicationName(application);
    m_sandbox = std::make_unique<SandboxFixture>();
    // The preferences live in the module's data folder (the fixture puts the previous settings
    // back when it goes).
    Settings settings = Settings::current();
    settings.dataDir = m_dir.filePath(QStringLiteral("prefs"));
    Settings::setCurrent(settings);
    m_host = std::make_unique<FakeHost>();
    m_host->answer(QStringLiteral("getAppsFlyerConversionData"),
                   QStringLiteral("{\"conversion_data\":{\"media_source\":\"test\"},\"appsflyer_id\":\"af-1\"}"));

    auto database = std::make_shared<AppDatabase>(m_dir.filePath(QStringLiteral("store")));
    // Blocks until the store is open, before anything is wired to it.
    QCoro::waitFor(database->initDb());
    m_config = m_sandbox->appConfig();
    // Drops whatever an earlier test registered.
    injector().reset();
    m_location = std::make_shared<FixedLocationService>(
        FixedLocationService::Device{LocationPermission::whileInUse, LocationPermission::whileInUse, position});
    injector().registerSingleton<LocationService>(m_location);
    initializeDependencies(m_config, database);
}

SandboxApp::~SandboxApp()
{
    // Runs before the members are destroyed, so registered objects are released while host,
    // sandbox and directory still exist.
    injector().reset();
}

} // namespace corvela::test
