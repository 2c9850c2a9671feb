/*
 * Redirects Qt's standard folders through XDG environment variables and sets the identity used for
 * the application's own paths.
 */
#include "data_folder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace corvela::host {

void useDataFolder(const QString &dir)
{
    for (const char *kind : {"data", "config", "cache"}) {
        const QString path = QDir(dir).absoluteFilePath(QString::fromLatin1(kind));
        QDir().mkpath(path);
        // For "cache" this sets XDG_CACHE_HOME to the absolute path of `dir`/cache.
        qputenv(QByteArray("XDG_") + QByteArray(kind).toUpper() + "_HOME", QFile::encodeName(path));
    }
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Corvela"));
    QCoreApplication::setApplicationName(QStringLiteral("corvela-host"));
}

} // namespace corvela::host
