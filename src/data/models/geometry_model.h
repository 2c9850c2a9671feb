#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/geometry.h"

namespace corvela {

struct GeometryModel : Geometry
{
    using Entity = Geometry;

    // "type" and "coordinates", required. Coordinates may also be integers or numeric texts.
    static GeometryModel fromJson(const JsonReader &json)
    {
        GeometryModel m;
        m.type = json.text("type");
        m.coordinates = json.list("coordinates", [](const JsonReader &c) { return c.asCoordinate(); });
        return m;
    }

    // A place is located by its first and last coordinate: a geometry without any cannot place it.
    static GeometryModel placeFromJson(const JsonReader &json)
    {
        GeometryModel m = fromJson(json);
        if (m.coordinates.isEmpty())
            json.at("coordinates").fail(QStringLiteral("expected at least one coordinate, got none"));
        return m;
    }
};

} // namespace corvela
