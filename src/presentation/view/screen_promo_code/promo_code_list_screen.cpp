/*
 * Drives the promo code list. Requests go to the cubit as detached tasks, and their results come
 * back through onState, which fills the list, reports a refused code or closes the screen with the
 * accepted order. The typed code, a card's button and the detail screen's action all end in
 * apply(), so they share one order copy and one way of reporting the outcome.
 */
#include "presentation/view/screen_promo_code/promo_code_list_screen.h"

#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_screen.h"

namespace corvela {

// m_listener is the last member declared, so it is built after the members onState uses and
// destroyed before them.
PromoCodeListScreen::PromoCodeListScreen(ScreenContext context, std::shared_ptr<PromoCodeCubit> cubit,
                                         OrderInfo orderInfo)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_orderInfo(std::make_shared<OrderInfo>(std::move(orderInfo)))
    , m_listener(m_context.listen(*m_cubit, [this](const PromoCodeCubitState &state) { onState(state); }))
{}

PromoCodeListScreen::~PromoCodeListScreen() = default;

QUrl PromoCodeListScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_promo_code/PromoCodeListScreen.qml"));
}

void PromoCodeListScreen::start()
{
    // The page comes back whole and is the last one: no further page is asked for.
    startDetached(m_cubit->getPromoCodePage(*m_orderInfo, 0));
}

void PromoCodeListScreen::onState(const PromoCodeCubitState &state)
{
    // There is no catch-all handler, so a state added to the variant has to be given a place here
    // before this compiles.
    std::visit(overloaded{
                   [this](const UIDataLoadedState<QList<PromoCode>> &page) {
                       m_codes.reset(page.data);
                       // Set only from a loaded page, so loading or a failure leaves the flag as
                       // it was.
                       m_showsNoPromo = page.data.isEmpty();
                   },
                   [this](const ApplyPromoCodeSuccess &accepted) {
                       m_context.toasts().showSuccessMsg(m_context.tr(QStringLiteral("apply_promo_success")));
                       m_context.close(QVariant::fromValue(*accepted.orderInfo));
                   },
                   [this](const ApplyPromoCodeFailed &) {
                       m_context.toasts().showErrorMsg(m_context.tr(QStringLiteral("invalid_promo_code")));
                   },
                   [](const UIInitialState &) {},
                   [](const UILoadingState &) {},
                   [](const UIErrorState &) {},
                   [](const UIDataLoadedState<PromoCode> &) {},
               },
               state);
}

void PromoCodeListScreen::back()
{
    m_context.close();
}

void PromoCodeListScreen::setCode(const QString &code)
{
    m_code = code;
    // Only the check trims, m_code keeps the text as typed: "  " gives false, " AB " gives true
    // and is later applied as "AB".
    m_canApply = !code.trimmed().isEmpty();
}

void PromoCodeListScreen::applyTypedCode()
{
    if (!m_canApply)
        return;
    apply(m_code.trimmed());
}

void PromoCodeListScreen::useCode(int row)
{
    // The row is checked before at() reads it. A code whose validity is unset counts as not valid.
    if (!m_codes.isValidRow(row) || !m_codes.at(row).valid.value_or(false))
        return;
    apply(m_codes.at(row).id);
}

void PromoCodeListScreen::openCode(int row)
{
    if (!m_codes.isValidRow(row))
        return;
    const PromoCode code = m_codes.at(row);
    // The action runs after the detail has closed, when this screen may be gone too. The QPointer
    // then reads null and nothing is applied; the id is captured by value, so it does not depend
    // on the list's rows.
    PromoCodeDetailScreen::show(
        m_context, code.id,
        [self = QPointer(this), id = code.id] {
            if (self)
                self->apply(id);
        },
        code);
}

void PromoCodeListScreen::apply(const QString &promoCodeId)
{
    startDetached(m_cubit->applyPromoCode(m_orderInfo, promoCodeId));
}

} // namespace corvela
