#pragma once
// An error that the ride back end embeds in an answer (per service of a fee estimate).

#include <QString>

#include <optional>

namespace corvela {

struct HttpError
{
    std::optional<QString> title;
    std::optional<QString> description;
    bool operator==(const HttpError &) const = default;
};

} // namespace corvela
