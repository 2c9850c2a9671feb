#pragma once
// A place search: the typed text, the places source and the point to favour.

#include <QString>

#include <optional>

namespace corvela {

struct QueryAutoCompleteParam
{
    QString text;
    std::optional<QString> source; // "google", or absent for the operator's own places service
    QString apiKey;                // not sent: the repository sends its own setting
    double lat = 0;
    double lng = 0;
    bool operator==(const QueryAutoCompleteParam &) const = default;
};

} // namespace corvela
