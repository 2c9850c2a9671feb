/*
 * Reads the fee answer for one service, which can carry a fee, an error, both or neither.
 */
#pragma once

#include "core/json/json_reader.h"
#include "data/models/estimated_fee_model.h"
#include "data/models/http_error_model.h"
#include "domain/entities/estimated_fee_data.h"

namespace corvela {

struct EstimatedFeeDataModel : EstimatedFeeData
{
    using Entity = EstimatedFeeData;

    static EstimatedFeeDataModel fromJson(const JsonReader &json)
    {
        EstimatedFeeDataModel m;
        m.serviceId = json.text("service_id");
        // Absent or null leaves the fee empty, but a fee object that is present must be complete:
        // one without "currency" fails this record instead of counting as no fee.
        m.data =
            json.optObject("data", [](const JsonReader &d) -> EstimatedFee { return EstimatedFeeModel::fromJson(d); });
        m.error = json.optObject("error", [](const JsonReader &e) -> HttpError { return HttpErrorModel::fromJson(e); });
        return m;
    }
};

} // namespace corvela
