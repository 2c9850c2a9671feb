#pragma once
// A place search: the typed text, the places source and the point to favour.

#include "domain/entities/route_stop.h"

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

    // The search for `text` from `source`, favouring the places near `reference`.
    static QueryAutoCompleteParam around(const RouteStop &reference, QString text, std::optional<QString> source)
    {
        QueryAutoCompleteParam param;
        param.text = std::move(text);
        param.source = std::move(source);
        param.lat = reference.lat;
        param.lng = reference.lng;
        return param;
    }
};

} // namespace corvela
