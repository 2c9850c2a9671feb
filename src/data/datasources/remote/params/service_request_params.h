#pragma once
// One service entry of the fee-estimate body: the service and its special requests.

#include "core/json/json_reader.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct ServiceRequestParams
{
    QString id;
    std::optional<QList<Json>> requests; // each request's JSON object

    // "_id", then "requests" (an empty list when absent).
    Json toJson() const
    {
        Json out = Json::object();
        out["_id"] = id.toStdString();
        Json list = Json::array();
        if (requests)
            for (const auto &r : *requests)
                list.push_back(r);
        out["requests"] = std::move(list);
        return out;
    }
};

} // namespace corvela
