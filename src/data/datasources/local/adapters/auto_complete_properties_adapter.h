#pragma once
// Stored form of `AutoCompleteProperties`: record type 0. Its entrances are not stored.
//   0 placeId (text or absent)  1 source (text)  2 name (text)  3 sessiontoken (text or absent)
//   4 distance (number or absent)  5 dateTime (date-time)

#include "data/datasources/local/store/value_codec.h"
#include "domain/entities/auto_complete_properties.h"

namespace corvela {

template<> struct RecordAdapter<AutoCompleteProperties>
{
    static constexpr quint8 typeNumber = 0;
    static constexpr const char *typeName = "AutoCompleteProperties";
    static constexpr quint8 fieldCount = 6;

    static void write(RecordWriter &out, const AutoCompleteProperties &properties)
    {
        out.field(0, properties.placeId);
        out.field(1, properties.source);
        out.field(2, properties.name);
        out.field(3, properties.sessiontoken);
        out.field(4, properties.distance);
        out.field(5, properties.dateTime);
    }

    static AutoCompleteProperties read(const RecordReader &in)
    {
        static const AutoCompleteProperties empty; // see RouteStop: spares a clock reading
        AutoCompleteProperties properties = empty;
        properties.placeId = in.optText(0);
        properties.source = in.text(1);
        properties.name = in.text(2);
        properties.sessiontoken = in.optText(3);
        properties.distance = in.optNumber(4);
        properties.dateTime = in.dateTime(5);
        properties.entrances = std::nullopt;
        return properties;
    }
};

} // namespace corvela
