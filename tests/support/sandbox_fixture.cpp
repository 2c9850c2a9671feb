/*
 * Ties one in-process server to the process-wide settings for the lifetime of a fixture. The
 * constructor runs in a fixed order: start the server, save the JSON it generates, load that file
 * back and install the result, remembering what was there before for the destructor.
 * Configurations are then built from the backend's current tokens and the fixture's own settings
 * copy.
 */
#include "support/sandbox_fixture.h"

#include <QFile>

#include <stdexcept>

namespace corvela::test {

SandboxFixture::SandboxFixture()
    : m_server(std::make_unique<sandbox::SandboxServer>())
{
    // A result of 0 from start counts as failure; without a temporary directory the server is not
    // started at all.
    if (!m_dir.isValid() || m_server->start(0) == 0)
        throw std::runtime_error("sandbox fixture: cannot start the sandbox");
    QFile file(settingsPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(m_server->settingsJson()) < 0)
        throw std::runtime_error("sandbox fixture: cannot write " + settingsPath().toStdString());
    // Closing flushes the buffered JSON, which load then reads back by path.
    file.close();
    m_settings = Settings::load(settingsPath());
    // When current throws SettingsError, m_previous stays empty and the destructor skips that
    // restore.
    try {
        m_previous = Settings::current();
    } catch (const SettingsError &) {
    }
    Settings::setCurrent(m_settings);
    m_previousEnv = qgetenv("CORVELA_SETTINGS");
    qputenv("CORVELA_SETTINGS", settingsPath().toUtf8());
}

SandboxFixture::~SandboxFixture()
{
    if (m_previous)
        Settings::setCurrent(*m_previous);
    qputenv("CORVELA_SETTINGS", m_previousEnv);
}

Json SandboxFixture::hostConfig(const QString &env) const
{
    // Read on each call, so a configuration carries the tokens of that moment.
    sandbox::SandboxBackend &backend = m_server->backend();
    return Json{{"env", env.toStdString()},
                {"token", backend.currentToken().toStdString()},
                {"refresh_token", backend.currentRefreshToken().toStdString()},
                {"user_id", backend.userMobile().toStdString()},
                {"user_name", "Nguyen Van An"},
                {"language", "en"}};
}

std::shared_ptr<AppConfig> SandboxFixture::appConfig(const QString &env) const
{
    return appConfig(hostConfig(env));
}

std::shared_ptr<AppConfig> SandboxFixture::appConfig(const Json &hostConfig) const
{
    return std::make_shared<AppConfig>(AppConfig::create(hostConfig, m_settings));
}

} // namespace corvela::test
