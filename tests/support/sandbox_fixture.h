#pragma once
// THE test fixture for remote calls: starts corvela-sandbox in-process on a free port of
// 127.0.0.1, writes a settings file pointing every environment at it, and installs those
// settings for the test process (and CORVELA_SETTINGS for child processes).

#include "config/app_config.h"
#include "config/settings.h"
#include "sandbox_server.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace corvela::test {

class SandboxFixture
{
public:
    // Throws std::runtime_error when the server cannot start.
    SandboxFixture();
    ~SandboxFixture();
    SandboxFixture(const SandboxFixture &) = delete;
    SandboxFixture &operator=(const SandboxFixture &) = delete;

    sandbox::SandboxServer &server() { return *m_server; }
    const Settings &settings() const { return m_settings; }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.json")); }

    // The host configuration a signed-in user of the sandbox hands the module, as JSON.
    Json hostConfig(const QString &env = QStringLiteral("prod")) const;
    // AppConfig::create of that configuration (shared, as the registry holds it).
    std::shared_ptr<AppConfig> appConfig(const QString &env = QStringLiteral("prod")) const;
    std::shared_ptr<AppConfig> appConfig(const Json &hostConfig) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<sandbox::SandboxServer> m_server;
    Settings m_settings;
    std::optional<Settings> m_previous;
    QByteArray m_previousEnv;
};

} // namespace corvela::test
