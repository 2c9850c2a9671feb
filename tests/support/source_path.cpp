/*
 * Resolves paths against the compiled-in CORVELA_SOURCE_DIR; an absolute argument comes back
 * unchanged.
 */
#include "support/source_path.h"

#include <QDir>

namespace corvela::test {

QString sourcePath(const QString &relative)
{
    return QDir(QString::fromUtf8(CORVELA_SOURCE_DIR)).absoluteFilePath(relative);
}

} // namespace corvela::test
