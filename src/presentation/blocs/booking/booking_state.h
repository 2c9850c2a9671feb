#pragma once
// The states of the booking state holder: the shared screen kinds plus the booking's own.

#include "core/bloc/ui_state.h"
#include "domain/entities/driver_info_book_now.h"
#include "domain/entities/http_error.h"
#include "domain/entities/order_detail.h"
#include "domain/entities/order_info.h"
#include "domain/entities/payment_method.h"
#include "presentation/blocs/booking/pickup_location_not_support.h"

#include <QString>

#include <memory>
#include <variant>

namespace corvela {

// The order being booked, as it is now. The same order info object travels in successive
// states, so this kind equals nothing: every emission reaches the screen.
struct BookingState
{
    std::shared_ptr<OrderInfo> orderInfo; // null before the booking started
    bool showSpecialRequestTooltip = true;
    // A price for the order as it is now is on its way (the start, a retry or an estimate).
    bool priceComing = false;
    // The order is being created: Book is busy and another press does nothing.
    bool creatingOrder = false;

    bool operator==(const BookingState &) const { return false; }
};

// The estimate refused the chosen service; the estimate was cleared.
struct EstimatedFeeError
{
    HttpError error;
    bool operator==(const EstimatedFeeError &) const = default;
};

// The payment method and stops of an existing order to book again.
struct GetOrderDetailSuccess
{
    OrderDetail orderDetail;
    bool operator==(const GetOrderDetailSuccess &) const = default;
};

struct CreateOrderSuccess
{
    QString orderId;
    PaymentMethod paymentMethod; // the method the order was created with
    bool operator==(const CreateOrderSuccess &) const = default;
};

// The user already has an order in progress.
struct HasOnGoingOrderState
{
    bool operator==(const HasOnGoingOrderState &) const = default;
};

struct GetDriverInfoBookNowSuccess
{
    DriverInfoBookNow driverInfo;
    bool operator==(const GetDriverInfoBookNowSuccess &) const = default;
};

// The driver lookup failed in the HTTP exchange (a refused code, no network...): the error record
// its answer carried, empty without an answer.
struct GetDriverInfoBookNowError
{
    HttpError error;
    bool operator==(const GetDriverInfoBookNowError &) const = default;
};

using BookingCubitState =
    std::variant<UIInitialState, UILoadingState, UIErrorState, BookingState, EstimatedFeeError, GetOrderDetailSuccess,
                 CreateOrderSuccess, HasOnGoingOrderState, PickupLocationNotSupport, GetDriverInfoBookNowSuccess,
                 GetDriverInfoBookNowError>;

} // namespace corvela
