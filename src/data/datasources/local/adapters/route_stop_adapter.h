#pragma once
// Stored form of `RouteStop`: record type 3.
//   0 address (text)  1 shortAddress (text)  2 lat (float)  3 lng (float)  4 dateTime (date-time)
//   5 remarks  6 name  7 mobile (each text or absent)  8 entrances (list of type 5, or absent)

#include "data/datasources/local/adapters/entrance_adapter.h"
#include "data/datasources/local/store/value_codec.h"
#include "domain/entities/route_stop.h"

namespace corvela {

template<> struct RecordAdapter<RouteStop>
{
    static constexpr quint8 typeNumber = 3;
    static constexpr const char *typeName = "RouteStop";
    static constexpr quint8 fieldCount = 9;

    static void write(RecordWriter &out, const RouteStop &stop)
    {
        out.field(0, stop.address);
        out.field(1, stop.shortAddress);
        out.field(2, stop.lat);
        out.field(3, stop.lng);
        out.field(4, stop.dateTime);
        out.field(5, stop.remarks);
        out.field(6, stop.name);
        out.field(7, stop.mobile);
        out.field(8, stop.entrances);
    }

    static RouteStop read(const RecordReader &in)
    {
        // Copied from an empty stop: the constructors would ask the clock for the local time,
        // which costs more than the whole rest of the read.
        static const RouteStop empty;
        RouteStop stop = empty;
        stop.address = in.text(0);
        stop.shortAddress = in.text(1);
        stop.lat = in.float64(2);
        stop.lng = in.float64(3);
        stop.dateTime = in.dateTime(4);
        stop.remarks = in.optText(5);
        stop.name = in.optText(6);
        stop.mobile = in.optText(7);
        stop.entrances = in.optRecordList<Entrance>(8);
        return stop;
    }
};

} // namespace corvela
