/*
 * Puts the module's questions and notices to the host app over one common channel and turns the
 * answers into the module's own types. A call sends its method, awaits the reply, handles a null
 * where that is a normal answer, then parses the text as JSON and converts it. Standard exceptions
 * on the way are logged and end in an empty result or false, so a caller cannot tell a failure
 * from a plain "nothing". Building the picker's argument and reading an order request are kept
 * apart from the host calls; the errors of reading a request reach its caller.
 */
#include "platform_channel/platform_channel.h"

#include "core/async/detached.h"
#include "core/json/json_write.h"
#include "core/logger.h"
#include "data/models/payment_method_model.h"
#include "domain/entities/address_names.h"
#include "platform_channel/json_variant.h"
#include "platform_channel/method_channel.h"
#include "utils/number_utils.h"

#include "corvela/ride_module.h"

#include <cmath>

namespace corvela {

namespace {

// Built anew for each call and gone at the end of the calling statement. That works because
// invokeMethod uses the channel only before its first suspension.
MethodChannel channel()
{
    return MethodChannel(PlatformChannel::channelName());
}

void logFailure(const std::exception &e)
{
    Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
}

// The answers this module relies on are texts holding JSON.
QString answerText(const QVariant &answer, const QString &method)
{
    // A null answer is not a text either and throws here, so callers that accept null must test
    // isNullAnswer first.
    if (answer.typeId() != QMetaType::QString)
        throw PlatformError(
            QStringLiteral("%1: expected a text answer, got %2").arg(method, QLatin1String(jsonKindName(answer))));
    return answer.toString();
}

Json answerJson(const QVariant &answer, const QString &method)
{
    return parseJson(answerText(answer, method).toUtf8());
}

// Null, or the JSON text "null".
bool isNullAnswer(const QVariant &answer)
{
    if (!answer.isValid() || answer.typeId() == QMetaType::Nullptr)
        return true;
    // Surrounding white space is ignored, so a text of "null" with a line break after it counts
    // too.
    return answer.typeId() == QMetaType::QString && answer.toString().trimmed() == QLatin1String("null");
}

// Hands the document through unchanged when it is an object, so the check fits inside a co_return;
// otherwise the exception lands in the caller's catch.
Json requireObject(Json json)
{
    JsonReader(json).requireObject();
    return json;
}

QString dump(const Json &json)
{
    // dump() throws when a string in the document is not valid UTF-8, so callers keep it inside
    // their try blocks.
    return QString::fromStdString(json.dump());
}

} // namespace

QString PlatformChannel::channelName()
{
    return QStringLiteral(CORVELA_CHANNEL_COMMON);
}

// The configuration is required: a null answer is not let through as normal but logged as a
// failure, unlike in getCurrentLocation.
QCoro::Task<std::optional<Json>> PlatformChannel::getConfig()
{
    try {
        auto reply = channel().invokeMethod(QStringLiteral("setConfig"));
        const QVariant answer = co_await reply;
        co_return requireObject(answerJson(answer, QStringLiteral("setConfig")));
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return std::nullopt;
}

// There is no null check here, so a host without a pickup to give causes a logged failure as well
// as the empty result.
QCoro::Task<std::optional<RouteStop>> PlatformChannel::getPickup()
{
    try {
        auto reply = channel().invokeMethod(QStringLiteral("getPickup"));
        const QVariant answer = co_await reply;
        co_return routeStopFromHost(JsonReader(answerJson(answer, QStringLiteral("getPickup"))));
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<RouteStop>> PlatformChannel::getCurrentLocation()
{
    try {
        auto reply = channel().invokeMethod(QStringLiteral("getCurrentLocation"));
        const QVariant answer = co_await reply;
        if (isNullAnswer(answer))
            co_return std::nullopt; // the host has no position: normal
        co_return routeStopFromHost(JsonReader(answerJson(answer, QStringLiteral("getCurrentLocation"))));
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return std::nullopt;
}

// All five keys are present whatever is known. Without an estimate, "is_child_account" and
// "amount" are null and "user_balance" is an empty text.
Json PlatformChannel::paymentPickerArgument(const std::optional<QString> &serviceId,
                                            const std::optional<QString> &selectedMethodId,
                                            const std::optional<EstimatedFee> &estimate)
{
    QString userBalance;
    // An amount cannot be formatted without its currency. An estimate with a balance but an empty
    // currency leaves "user_balance" empty, while "amount" still carries the total price.
    const bool hasCurrency = estimate && !estimate->currency.isEmpty();
    if (estimate && estimate->totalBalance && hasCurrency) {
        // A balance that is not a finite number has no money form.
        if (std::isfinite(*estimate->totalBalance))
            userBalance = NumberUtils::formatCurrency(*estimate->totalBalance, estimate->currency);
        else
            Logger::error(QStringLiteral("Format currency error"), QString::number(*estimate->totalBalance));
    }
    return Json{{"service_id", toJsonValue(serviceId)},
                {"selected_method_id", toJsonValue(selectedMethodId)},
                {"user_balance", userBalance.toStdString()},
                {"is_child_account", estimate ? toJsonValue(estimate->isChildAccount) : Json(nullptr)},
                {"amount", estimate ? Json(estimate->totalPrice) : Json(nullptr)}};
}

// Empty when the host answers null, when the answer has no "code", or after a logged failure. A
// choice with a code but no "method_id" is still a choice.
QCoro::Task<std::optional<PaymentMethodChoice>>
PlatformChannel::getOrderPaymentMethod(std::optional<QString> serviceId, std::optional<QString> selectedMethodId,
                                       std::optional<EstimatedFee> estimate)
{
    try {
        const Json argument = paymentPickerArgument(serviceId, selectedMethodId, estimate);
        const QString method = QStringLiteral("getOrderPaymentMethod");
        auto reply = channel().invokeMethod(method, dump(argument));
        const QVariant answer = co_await reply;
        if (isNullAnswer(answer))
            co_return std::nullopt;
        const Json json = answerJson(answer, method);
        const JsonReader r(json);
        if (json.is_null())
            co_return std::nullopt;
        r.requireObject();
        const std::optional<QString> code = r.optText("code");
        if (!code)
            co_return std::nullopt; // the rider closed the picker
        co_return PaymentMethodChoice{*code, r.optText("method_id")};
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return std::nullopt;
}

// The phone number crosses as a plain text and the answer as a real boolean, with no JSON either
// way. False means refused or not checked: a text answer "true" is logged as an error and gives
// false.
QCoro::Task<bool> PlatformChannel::validatePhoneNumber(QString phone)
{
    try {
        auto reply = channel().invokeMethod(QStringLiteral("validatePhoneNumber"), phone);
        const QVariant answer = co_await reply;
        if (answer.typeId() != QMetaType::Bool)
            throw PlatformError(QStringLiteral("validatePhoneNumber: expected a boolean answer"));
        co_return answer.toBool();
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return false;
}

QCoro::Task<> PlatformChannel::openWebPage(QString url, QString title)
{
    try {
        const Json argument{{"url", url.toStdString()}, {"title", title.toStdString()}};
        auto reply = channel().invokeMethod(QStringLiteral("openWebPage"), dump(argument));
        // The answer's content is ignored, but it is awaited so that a failing call reaches the
        // catch and is logged.
        co_await reply;
    } catch (const std::exception &e) {
        logFailure(e);
    }
}

QCoro::Task<> PlatformChannel::onCreateOrderSuccess(QString orderId, PaymentMethod payment)
{
    try {
        // The payment goes twice: its bare code under "payment_method" and the whole record under
        // "payment".
        const Json argument{{"order_id", orderId.toStdString()},
                            {"payment_method", payment.code.toStdString()},
                            {"payment", PaymentMethodModel::fromEntity(payment).toJson()}};
        auto reply = channel().invokeMethod(QStringLiteral("onCreateOrderSuccess"), dump(argument));
        co_await reply;
    } catch (const std::exception &e) {
        logFailure(e);
    }
}

// Works on the document alone, without the host. A document that is not an object, or a "path"
// that is not a list, ends the whole read with an exception; getCreateOrderRequest logs it and
// returns nothing.
CreateOrderRequest PlatformChannel::readCreateOrderRequest(const Json &json)
{
    const JsonReader r(json);
    r.requireObject();
    CreateOrderRequest request;
    // A path that is there must be a list; a request without one opens an empty route.
    const auto path = r.optAt("path");
    if (path && !path->json().is_array())
        path->fail(QStringLiteral("is not a list"));
    request.promoCode = r.optText("promo_code");
    // An unreadable "service_id" does not lose the request: it is marked refused, without a
    // service, and its path is still read. "promo_code" and "path" are read outside this try, so
    // their errors do end the read.
    try {
        request.serviceId = r.optText("service_id");
    } catch (const JsonReadError &e) {
        logFailure(e);
        request.refused = true;
    }
    if (!path)
        return request;
    // A null element, or an object lacking one of the three keys, yields nullopt instead of
    // failing the request: {"lat": 1, "lng": 2} has no address and gives no stop. An element that
    // is neither null nor an object is an error.
    request.path = path->asList([](const JsonReader &element) -> std::optional<RouteStop> {
        if (element.isNull())
            return std::nullopt;
        element.requireObject();
        if (!element.has("lat") || !element.has("lng") || !element.has("address"))
            return std::nullopt;
        const QString address = element.text("address");
        const std::optional<QString> shortAddress = element.optText("short_address");
        // The host's short address wins; otherwise a name is derived from the full address.
        return RouteStop(address, element.number("lat"), element.number("lng"),
                         shortAddress ? *shortAddress : nameAddress(address));
    });
    return request;
}

// Null is the normal answer when no order was asked for, so it is not logged. A request marked
// refused is still returned, and the caller must look at that flag.
QCoro::Task<std::optional<CreateOrderRequest>> PlatformChannel::getCreateOrderRequest()
{
    try {
        const QString method = QStringLiteral("createOrderDeeplink");
        auto reply = channel().invokeMethod(method);
        const QVariant answer = co_await reply;
        if (isNullAnswer(answer))
            co_return std::nullopt;
        co_return readCreateOrderRequest(answerJson(answer, method));
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return std::nullopt;
}

// Like getConfig, this accepts only a JSON object, so a null answer is logged as a failure.
QCoro::Task<std::optional<Json>> PlatformChannel::getAppsFlyerConversionData()
{
    try {
        const QString method = QStringLiteral("getAppsFlyerConversionData");
        auto reply = channel().invokeMethod(method);
        const QVariant answer = co_await reply;
        co_return requireObject(answerJson(answer, method));
    } catch (const std::exception &e) {
        logFailure(e);
    }
    co_return std::nullopt;
}

// Returns without waiting for the host, and the caller learns nothing of the outcome.
void PlatformChannel::trackEvent(const QString &screen, const QString &action, const std::optional<Json> &data)
{
    QString message;
    // Building the text can throw on bad UTF-8 in the data; the event is then dropped, so tracking
    // does not disturb the action being tracked.
    try {
        Json json{{"screen", screen.toStdString()}, {"action", action.toStdString()}};
        // Without data the key is left out altogether, not sent as null.
        if (data)
            json["data"] = *data;
        message = dump(json);
    } catch (const std::exception &e) {
        logFailure(e);
        return;
    }
    // Logged before sending, so the line appears even when no host is attached.
    Logger::debug(QStringLiteral("trackEvent args = ") + message);
    // Nobody waits for the host; a failing call is only logged.
    startDetached(channel().invokeMethod(QStringLiteral("trackEvent"), message));
}

} // namespace corvela
