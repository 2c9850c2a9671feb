/*
 * Moves a promo code's id into the promo code repository's request and returns that task; whether
 * the code suits the order being booked is not looked at here.
 */
#pragma once
// One promo code by its id.

#include "core/usecases/usecase.h"
#include "domain/repositories/promo_code_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class GetPromoCodeUseCase : public UseCase<PromoCode, QString>
{
public:
    explicit GetPromoCodeUseCase(std::shared_ptr<PromoCodeRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<PromoCode>> call(QString params) override
    {
        return m_repository->getPromoCode(std::move(params));
    }

private:
    std::shared_ptr<PromoCodeRepository> m_repository;
};

} // namespace corvela
