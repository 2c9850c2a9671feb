#pragma once
// The exact position of a chosen suggestion. The repository sends its own places key and
// fields, whatever `apiKey` and `fields` hold.

#include <QString>

#include <optional>

namespace corvela {

struct GetPlaceDetailParam
{
    QString placeId;
    QString apiKey;
    std::optional<QString> sessiontoken;
    QString fields;
    std::optional<QString> source;
    std::optional<QString> address;
    bool operator==(const GetPlaceDetailParam &) const = default;
};

} // namespace corvela
