#pragma once
// Files of the checkout the tests were built from, wherever the build folder is.

#include <QString>

namespace corvela::test {

// `relative` (such as "src" or "tests/presentation/KitGallery.qml") inside the checkout.
QString sourcePath(const QString &relative);

} // namespace corvela::test
