#pragma once
// Stored form of `Geometry`: record type 1.
//   0 type (text)  1 coordinates (list of floats, GeoJSON order)

#include "data/datasources/local/store/value_codec.h"
#include "domain/entities/geometry.h"

namespace corvela {

template<> struct RecordAdapter<Geometry>
{
    static constexpr quint8 typeNumber = 1;
    static constexpr const char *typeName = "Geometry";
    static constexpr quint8 fieldCount = 2;

    static void write(RecordWriter &out, const Geometry &geometry)
    {
        out.field(0, geometry.type);
        out.field(1, geometry.coordinates);
    }

    static Geometry read(const RecordReader &in)
    {
        Geometry geometry;
        geometry.type = in.text(0);
        geometry.coordinates = in.floatList(1);
        return geometry;
    }
};

} // namespace corvela
