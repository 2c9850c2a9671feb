#pragma once
// What the ride chooser prices: the order being booked, for each of the offered services.

#include "domain/entities/order_info.h"

#include <QStringList>

namespace corvela {

struct EstimateServicesFeeParams
{
    OrderInfo orderInfo;
    QStringList serviceIds; // in the order the back end offered them
};

} // namespace corvela
