#pragma once
// Stored form of `Entrance`: record type 5.
//   0 name (text)  1 shortName (text)  2 coordinate (list of floats)  3 isSelected (boolean)

#include "data/datasources/local/store/value_codec.h"
#include "domain/entities/entrance.h"

namespace corvela {

template<> struct RecordAdapter<Entrance>
{
    static constexpr quint8 typeNumber = 5;
    static constexpr const char *typeName = "Entrance";
    static constexpr quint8 fieldCount = 4;

    static void write(RecordWriter &out, const Entrance &entrance)
    {
        out.field(0, entrance.name);
        out.field(1, entrance.shortName);
        out.field(2, entrance.coordinate);
        out.field(3, entrance.isSelected);
    }

    static Entrance read(const RecordReader &in)
    {
        Entrance entrance;
        entrance.name = in.text(0);
        entrance.shortName = in.text(1);
        entrance.coordinate = in.floatList(2);
        entrance.isSelected = in.boolean(3);
        return entrance;
    }
};

} // namespace corvela
