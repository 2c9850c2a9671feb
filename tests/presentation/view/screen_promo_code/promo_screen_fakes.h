#pragma once
// The promo code screens' state holder over stand-in use cases, and the records they show.

#include "presentation/blocs/booking/booking_rig.h" // record builders
#include "presentation/blocs/promo_code/promo_code_cubit.h"
#include "support/fake_use_case.h"

namespace corvela::test {

using FakePromoList = FakeUseCase<GetPromoCodeListUseCase, QList<PromoCode>, GetPromoCodeListParams>;
using FakePromo = FakeUseCase<GetPromoCodeUseCase, PromoCode, QString>;
using FakeEstimate = FakeUseCase<EstimateFeeUseCase, QList<EstimatedFeeData>, OrderInfo>;

struct PromoUseCases
{
    std::shared_ptr<FakePromoList> list = std::make_shared<FakePromoList>();
    std::shared_ptr<FakeEstimate> estimate = std::make_shared<FakeEstimate>();
    std::shared_ptr<FakePromo> detail = std::make_shared<FakePromo>();

    std::shared_ptr<PromoCodeCubit> cubit() const { return std::make_shared<PromoCodeCubit>(list, estimate, detail); }
};

inline PromoCode promoCode(const QString &id, std::optional<QString> description, bool valid, qint64 remainingUse = 3)
{
    PromoCode code;
    code.id = id;
    code.description = std::move(description);
    code.contentEnUs = QStringLiteral("Terms of ") + id;
    code.contentViVn = QStringLiteral("Điều kiện ") + id;
    code.endTime = 1798761599;
    code.remainingUse = remainingUse;
    code.valid = valid;
    return code;
}

// A bike ride for cash with an estimate of 30000.
inline OrderInfo bikeOrder()
{
    OrderInfo::Extras extras;
    extras.service = service(QStringLiteral("bike"));
    extras.paymentMethod = method(QStringLiteral("CASH"), QStringLiteral("c1"), true);
    extras.estimatedFee = fee(30000);
    return OrderInfo(std::nullopt, route(2), extras);
}

// The estimate answer for the bike with `discount` off 30000.
inline QList<EstimatedFeeData> bikeEstimate(qint64 discount)
{
    EstimatedFee f = fee(30000 - double(discount));
    f.subtotalPrice = 30000;
    f.discount = discount;
    return {EstimatedFeeData{QStringLiteral("bike"), f, std::nullopt}};
}

} // namespace corvela::test
