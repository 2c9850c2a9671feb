#pragma once
// Stored form of `PendingOrder`: record type 4.
//   0 serviceId  1 serviceName  2 paymentMethodCode (texts)  3 totalPrice (number)
//   4 currency (text)  5 promoCode (text or absent)  6 routeStops (list of type 3)
//   7 createdAt (integer, ms since 1970; orders stored by older versions lack it: read as 0)

#include "data/datasources/local/adapters/route_stop_adapter.h"
#include "data/datasources/local/store/value_codec.h"
#include "domain/entities/pending_order.h"

namespace corvela {

template<> struct RecordAdapter<PendingOrder>
{
    static constexpr quint8 typeNumber = 4;
    static constexpr const char *typeName = "PendingOrder";
    static constexpr quint8 fieldCount = 8;

    static void write(RecordWriter &out, const PendingOrder &order)
    {
        out.field(0, order.serviceId);
        out.field(1, order.serviceName);
        out.field(2, order.paymentMethodCode);
        out.field(3, order.totalPrice);
        out.field(4, order.currency);
        out.field(5, order.promoCode);
        out.field(6, order.routeStops);
        out.field(7, order.createdAt);
    }

    static PendingOrder read(const RecordReader &in)
    {
        PendingOrder order;
        order.serviceId = in.text(0);
        order.serviceName = in.text(1);
        order.paymentMethodCode = in.text(2);
        order.totalPrice = in.number(3);
        order.currency = in.text(4);
        order.promoCode = in.optText(5);
        order.routeStops = in.recordList<RouteStop>(6);
        order.createdAt = in.optInteger(7).value_or(0);
        return order;
    }
};

} // namespace corvela
