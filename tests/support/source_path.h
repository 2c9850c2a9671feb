#pragma once
// Files of the checkout the tests were built from, wherever the build folder is.

#include <QDir>
#include <QString>

namespace corvela::test {

// `relative` (such as "src" or "tests/presentation/KitGallery.qml") inside the checkout.
inline QString sourcePath(const QString &relative)
{
    return QDir(QString::fromUtf8(CORVELA_SOURCE_DIR)).absoluteFilePath(relative);
}

} // namespace corvela::test
