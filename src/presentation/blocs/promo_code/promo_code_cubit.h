#pragma once
// The state holder of the promo code list and detail screens: loads the codes that fit the order
// being booked, shows one code, and tries a code by asking for a new estimate with it. It works
// on the copy of the order info the list screen hands it, never on the booking's own.

#include "core/bloc/cubit.h"
#include "domain/usecases/estimate_fee_use_case.h"
#include "domain/usecases/get_promo_code_list_use_case.h"
#include "domain/usecases/get_promo_code_use_case.h"
#include "presentation/blocs/promo_code/promo_code_state.h"

#include <QCoroTask>

#include <memory>

namespace corvela {

class PromoCodeCubit : public Cubit<PromoCodeCubitState>
{
public:
    PromoCodeCubit(std::shared_ptr<GetPromoCodeListUseCase> getPromoCodeList,
                   std::shared_ptr<EstimateFeeUseCase> estimateFee, std::shared_ptr<GetPromoCodeUseCase> getPromoCode,
                   QObject *parent = nullptr);

    // The list request for one page of `orderInfo`; nothing when the order lacks the service or
    // the payment method the request needs.
    static std::optional<GetPromoCodeListParams> pageParams(const OrderInfo &orderInfo, int pageKey);

    // One page (no loading states): the codes with a use left, in the server's order. An order
    // without service or payment method cannot be asked about and gets an empty page.
    QCoro::Task<> getPromoCodePage(OrderInfo orderInfo, int pageKey);
    QCoro::Task<> getPromoCode(QString promoCodeId);
    // Shows `promoCode` as it is, without fetching.
    void setPromoCode(const PromoCode &promoCode);
    // Sets `promoCodeId` on `orderInfo` (the list screen's copy) and accepts it only when the new
    // estimate really lowers the price.
    QCoro::Task<> applyPromoCode(std::shared_ptr<OrderInfo> orderInfo, QString promoCodeId);

    // The acceptance test: any promo error message (even empty), a discount below 1, or a
    // subtotal equal to the total refuses the code.
    static bool lowersPrice(const EstimatedFee &fee);

private:
    std::shared_ptr<GetPromoCodeListUseCase> m_getPromoCodeList;
    std::shared_ptr<EstimateFeeUseCase> m_estimateFee;
    std::shared_ptr<GetPromoCodeUseCase> m_getPromoCode;
};

} // namespace corvela
