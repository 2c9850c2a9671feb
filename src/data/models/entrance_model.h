#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/entrance.h"

namespace corvela {

struct EntranceModel : Entrance
{
    using Entity = Entrance;

    // "name", "short_name", "coordinate" (floats only: entrances never get the leniency of GeoJSON
    // coordinates), all required; not selected.
    static EntranceModel fromJson(const JsonReader &json)
    {
        EntranceModel m;
        m.name = json.text("name");
        m.shortName = json.text("short_name");
        m.coordinate = json.list("coordinate", [](const JsonReader &c) { return c.asFloat(); });
        return m;
    }
};

} // namespace corvela
