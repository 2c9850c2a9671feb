/*
 * Reads the single required number "eta"; an answer without it fails rather than giving zero.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/eta.h"

namespace corvela {

struct EtaModel : Eta
{
    using Entity = Eta;

    static EtaModel fromJson(const JsonReader &json)
    {
        EtaModel m;
        m.eta = json.number("eta");
        return m;
    }
};

} // namespace corvela
