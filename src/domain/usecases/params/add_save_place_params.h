#pragma once
// A place to save for the user, filled field by field by the add-place screen; also the body
// the back end takes.

#include "core/json/json_reader.h"
#include "core/json/json_write.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct AddSavePlaceParams
{
    QString name; // the user's label
    QString address;
    QString type;           // "favorite_location" from the add-place screen
    QList<double> location; // [longitude, latitude]
    std::optional<QString> addressDetail;
    std::optional<QString> contactName;
    std::optional<QString> contactNumber;

    Json toJson() const
    {
        Json out = Json::object();
        out["name"] = toJsonValue(name);
        out["address"] = toJsonValue(address);
        out["type"] = toJsonValue(type);
        Json coordinates = Json::array();
        for (const double c : location)
            coordinates.push_back(c);
        out["location"] = std::move(coordinates);
        out["address_detail"] = toJsonValue(addressDetail);
        out["contact_name"] = toJsonValue(contactName);
        out["contact_number"] = toJsonValue(contactNumber);
        return out;
    }
};

} // namespace corvela
