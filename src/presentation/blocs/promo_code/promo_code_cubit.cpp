/*
 * Loads promo codes for an order and tries one against it. Listing turns the order into request
 * parameters and filters the answer; trying a code writes it to the order, asks for a new
 * estimate, picks the entry of the order's service and accepts the code only if lowersPrice
 * agrees. Each coroutine checks its guard after waiting, before it touches the cubit again, and
 * switches loading off, where it was on, before emitting an outcome.
 */
#include "presentation/blocs/promo_code/promo_code_cubit.h"

#include "core/async/detached.h"

#include <cmath>
#include <utility>

namespace corvela {

PromoCodeCubit::PromoCodeCubit(std::shared_ptr<GetPromoCodeListUseCase> getPromoCodeList,
                               std::shared_ptr<EstimateFeeUseCase> estimateFee,
                               std::shared_ptr<GetPromoCodeUseCase> getPromoCode, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , m_getPromoCodeList(std::move(getPromoCodeList))
    , m_estimateFee(std::move(estimateFee))
    , m_getPromoCode(std::move(getPromoCode))
{}

std::optional<GetPromoCodeListParams> PromoCodeCubit::pageParams(const OrderInfo &orderInfo, int pageKey)
{
    if (!orderInfo.service || !orderInfo.paymentMethod)
        return std::nullopt;
    GetPromoCodeListParams params;
    params.serviceId = orderInfo.service->id;
    params.paymentMethod = orderInfo.paymentMethod->code;
    params.path = orderInfo.stops();
    // The fee is cut to whole units, not rounded: 1234.9 is sent as 1234. Without an estimate the
    // field keeps its default.
    if (orderInfo.estimatedFee && orderInfo.estimatedFee->totalFee)
        params.orderFee = static_cast<qint64>(std::trunc(*orderInfo.estimatedFee->totalFee));
    params.limit = GetPromoCodeListUseCase::kPageSize;
    // The page key is the offset itself, not a page number to be multiplied by the page size.
    params.offset = pageKey;
    return params;
}

QCoro::Task<> PromoCodeCubit::getPromoCodePage(OrderInfo orderInfo, int pageKey)
{
    const OwnerGuard guard(this);
    std::optional<GetPromoCodeListParams> params = pageParams(orderInfo, pageKey);
    if (!params) {
        emit(UIDataLoadedState<QList<PromoCode>>{});
        co_return;
    }
    const auto useCase = m_getPromoCodeList;
    auto loadingPage = useCase->call(std::move(*params));
    const DataState<QList<PromoCode>> page = co_await loadingPage;
    if (!guard)
        co_return;
    if (!page.isSuccess()) {
        // A failure that carries no error object emits nothing.
        if (const ErrorPtr error = page.error())
            emit(UIErrorState{error});
        co_return;
    }
    // Filtering happens after the page was cut, so a page can come out shorter than the page size,
    // or empty, while further codes still follow.
    QList<PromoCode> usable;
    for (const PromoCode &code : page.data())
        if (code.remainingUse >= 1)
            usable.append(code);
    emit(UIDataLoadedState<QList<PromoCode>>{std::move(usable)});
}

QCoro::Task<> PromoCodeCubit::getPromoCode(QString promoCodeId)
{
    const OwnerGuard guard(this);
    emit(UILoadingState{true});
    const auto useCase = m_getPromoCode;
    auto loading = useCase->call(std::move(promoCodeId));
    const DataState<PromoCode> code = co_await loading;
    if (!guard)
        co_return;
    emit(UILoadingState{false});
    if (code.isSuccess())
        emit(UIDataLoadedState<PromoCode>{code.data()});
    else if (const ErrorPtr error = code.error())
        emit(UIErrorState{error});
}

void PromoCodeCubit::setPromoCode(const PromoCode &promoCode)
{
    emit(UIDataLoadedState<PromoCode>{promoCode});
}

bool PromoCodeCubit::lowersPrice(const EstimatedFee &fee)
{
    // A subtotal of 100 with a discount of 10 and a total of 90 passes; the same discount with a
    // total of 100 does not.
    return !fee.promoErrorMessage && fee.discount >= 1 && static_cast<double>(fee.subtotalPrice) != fee.totalPrice;
}

QCoro::Task<> PromoCodeCubit::applyPromoCode(std::shared_ptr<OrderInfo> orderInfo, QString promoCodeId)
{
    const OwnerGuard guard(this);
    if (!orderInfo)
        co_return;
    emit(UILoadingState{true});
    // The estimate is computed from the whole order, so the code must be set before the call; it
    // stays set when the code is refused.
    orderInfo->promoCode = std::move(promoCodeId);
    const auto useCase = m_estimateFee;
    auto estimating = useCase->call(*orderInfo);
    const DataState<QList<EstimatedFeeData>> answer = co_await estimating;
    if (!guard)
        co_return;
    emit(UILoadingState{false});
    if (!answer.isSuccess()) {
        // A failure with an error object is reported as such; one without counts as a code that
        // does not apply.
        if (const ErrorPtr error = answer.error())
            emit(UIErrorState{error});
        else
            emit(ApplyPromoCodeFailed{});
        co_return;
    }
    const EstimatedFeeData *entry =
        orderInfo->service ? entryForService(answer.data(), orderInfo->service->id) : nullptr;
    // An order without a service has no entry either and ends here.
    if (!entry || entry->error) {
        emit(ApplyPromoCodeFailed{});
        co_return;
    }
    // An entry with neither error nor data gives no outcome; the screen only sees loading end.
    if (!entry->data)
        co_return;
    if (!lowersPrice(*entry->data)) {
        emit(ApplyPromoCodeFailed{});
        co_return;
    }
    // The estimate is replaced only after acceptance, so a refused code leaves the earlier price
    // on the order.
    orderInfo->estimatedFee = entry->data;
    emit(ApplyPromoCodeSuccess{std::move(orderInfo)});
}

} // namespace corvela
