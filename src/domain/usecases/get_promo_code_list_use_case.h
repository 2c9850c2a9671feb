#pragma once
// One page of the promo codes that apply to an order.

#include "core/usecases/usecase.h"
#include "domain/repositories/promo_code_repository.h"
#include "domain/usecases/params/get_promo_code_list_params.h"

#include <memory>
#include <utility>

namespace corvela {

class GetPromoCodeListUseCase : public UseCase<QList<PromoCode>, GetPromoCodeListParams>
{
public:
    static constexpr int kPageSize = 20;

    explicit GetPromoCodeListUseCase(std::shared_ptr<PromoCodeRepository> repository)
        : m_repository(std::move(repository))
    {}

    // Sends no distance; the page size is always kPageSize.
    QCoro::Task<DataState<QList<PromoCode>>> call(GetPromoCodeListParams params) override
    {
        return m_repository->getPromoCodePage(std::move(params.serviceId), std::move(params.paymentMethod),
                                              params.orderFee, std::nullopt, std::move(params.path), kPageSize,
                                              params.offset);
    }

private:
    std::shared_ptr<PromoCodeRepository> m_repository;
};

} // namespace corvela
