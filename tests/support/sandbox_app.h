#pragma once
// The module as start-up wires it, over the sandbox: the preferences and the record store in a
// temporary directory, an in-process host answering as a signed-in user's app, a device at a
// fixed place, and the registry filled by initializeDependencies. The registry is emptied again
// when it goes.

#include "core/platform/fixed_location_service.h"
#include "support/fake_host.h"
#include "support/sandbox_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace corvela::test {

class SandboxApp
{
public:
    // `application` names the process; the device stands at `position`. Throws
    // std::runtime_error when the temporary directory or the sandbox cannot be made.
    SandboxApp(const QString &application, DevicePosition position);
    ~SandboxApp();
    SandboxApp(const SandboxApp &) = delete;
    SandboxApp &operator=(const SandboxApp &) = delete;

    SandboxFixture &sandbox() { return *m_sandbox; }
    sandbox::SandboxServer &server() { return m_sandbox->server(); }
    // Answers "getAppsFlyerConversionData" as the host holds it:
    // {"conversion_data": {"media_source": "test"}, "appsflyer_id": "af-1"}.
    FakeHost &host() { return *m_host; }
    // What the registry holds.
    const std::shared_ptr<AppConfig> &config() const { return m_config; }
    const std::shared_ptr<FixedLocationService> &location() const { return m_location; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SandboxFixture> m_sandbox;
    std::unique_ptr<FakeHost> m_host;
    std::shared_ptr<AppConfig> m_config;
    std::shared_ptr<FixedLocationService> m_location;
};

} // namespace corvela::test
