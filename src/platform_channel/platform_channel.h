#pragma once
// The module's calls into the host app on "channelCommon". No operation lets a failure escape:
// each logs "Error" with it and yields its fixed default.

#include "core/json/json_reader.h"
#include "domain/entities/estimated_fee.h"
#include "domain/entities/payment_method.h"
#include "domain/entities/route_stop.h"
#include "platform_channel/create_order_request.h"
#include "platform_channel/payment_method_choice.h"

#include <QCoroTask>

#include <optional>

namespace corvela {

class PlatformChannel
{
public:
    static QString channelName();

    // "setConfig": the host's configuration object.
    static QCoro::Task<std::optional<Json>> getConfig();
    // "getPickup": the user's position as the host knows it.
    static QCoro::Task<std::optional<RouteStop>> getPickup();
    // "getCurrentLocation": nothing, and no log line, when the host has no position (null).
    static QCoro::Task<std::optional<RouteStop>> getCurrentLocation();
    // "getOrderPaymentMethod": the host's payment picker. Nothing when the host answers null or
    // an object without "code".
    static QCoro::Task<std::optional<PaymentMethodChoice>>
    getOrderPaymentMethod(std::optional<QString> serviceId, std::optional<QString> selectedMethodId,
                          std::optional<EstimatedFee> estimate);
    // "validatePhoneNumber": the host's verdict on the number as typed; false on any failure.
    static QCoro::Task<bool> validatePhoneNumber(QString phone);
    // "openWebPage": the host shows the page.
    static QCoro::Task<> openWebPage(QString url, QString title);
    // "onCreateOrderSuccess": tells the host about the new order. Callers need not wait.
    static QCoro::Task<> onCreateOrderSuccess(QString orderId, PaymentMethod payment);
    // "createOrderDeeplink": an order the host asks for, or nothing.
    static QCoro::Task<std::optional<CreateOrderRequest>> getCreateOrderRequest();
    // "getAppsFlyerConversionData": the attribution object the host holds.
    static QCoro::Task<std::optional<Json>> getAppsFlyerConversionData();
    // "trackEvent": sent without waiting; `data` is left out of the message when absent.
    static void trackEvent(const QString &screen, const QString &action,
                           const std::optional<Json> &data = std::nullopt);

    // The argument of "getOrderPaymentMethod" (keys in the order the host reads them).
    static Json paymentPickerArgument(const std::optional<QString> &serviceId,
                                      const std::optional<QString> &selectedMethodId,
                                      const std::optional<EstimatedFee> &estimate);
    // Reads a "createOrderDeeplink" object. Throws JsonReadError for a mistyped value.
    static CreateOrderRequest readCreateOrderRequest(const Json &json);
};

} // namespace corvela
