#pragma once
// An extra a rider can ask for with a service. `name` and `description` are in the language of
// the moment the record was read.

#include <QString>

#include <optional>

namespace corvela {

struct SpecialRequest
{
    QString id;
    QString name;
    std::optional<QString> iconUrl;
    std::optional<QString> type; // "BOOLEAN" for a yes/no request
    std::optional<QString> serviceId;
    QString description;
    std::optional<double> price;
    std::optional<QString> descriptionUrl;

    bool isBooleanType() const { return type == QStringLiteral("BOOLEAN"); }

    bool operator==(const SpecialRequest &) const = default;
};

} // namespace corvela
