#pragma once
// The phone the development host plays: its screen's logical size and its safe-area insets, as
// given on the command line.

#include <QSize>
#include <QString>

#include <optional>
#include <utility>

namespace corvela::host {

// "360x640" as a size; an empty size for anything else or a side outside 200 to 2000.
QSize parseSize(const QString &text);

// "24,34" as the top and bottom insets; nothing for anything else or a height outside 0 to 200.
std::optional<std::pair<int, int>> parseInsets(const QString &text);

} // namespace corvela::host
