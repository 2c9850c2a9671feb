/*
 * Shows one promo code and runs the opener's action from its button. start() either hands the
 * cubit the code the opener gave or has it load one by id; in both cases the screen fills only
 * when onState receives a loaded code and stores it in m_code. Until then the getters for the
 * code's texts return empty strings. The button depends on m_args alone, so its title and enabled
 * state are settled before anything has loaded.
 */
#include "presentation/view/screen_promo_code_detail/promo_code_detail_screen.h"

#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "core/logger.h"
#include "utils/date_time_format.h"

#include <QDesktopServices>

namespace corvela {

// The listener calls onState on this object, so it is declared after the other members: it is
// created last and destroyed first.
PromoCodeDetailScreen::PromoCodeDetailScreen(ScreenContext context, std::shared_ptr<PromoCodeCubit> cubit,
                                             PromoCodeDetailArgs args)
    : m_context(std::move(context))
    , m_cubit(std::move(cubit))
    , m_args(std::move(args))
    , m_listener(m_context.listen(*m_cubit, [this](const PromoCodeCubitState &state) { onState(state); }))
{}

PromoCodeDetailScreen::~PromoCodeDetailScreen() = default;

void PromoCodeDetailScreen::show(const ScreenContext &context, const QString &promoCodeId, std::function<void()> action,
                                 std::optional<PromoCode> promo)
{
    // A route takes a single QVariant as its argument, so the id, the action and the optional code
    // travel together in one PromoCodeDetailArgs.
    context.navigator().open(RouteNames::promoCodeDetail, QVariant::fromValue(PromoCodeDetailArgs{
                                                              promoCodeId, std::move(action), std::move(promo)}));
}

QUrl PromoCodeDetailScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_promo_code_detail/PromoCodeDetailScreen.qml"));
}

void PromoCodeDetailScreen::start()
{
    if (m_args.promo)
        m_cubit->setPromoCode(*m_args.promo);
    else
        startDetached(m_cubit->getPromoCode(m_args.promoCodeId));
}

void PromoCodeDetailScreen::onState(const PromoCodeCubitState &state)
{
    std::visit(overloaded{
                   [this](const UIDataLoadedState<PromoCode> &loaded) {
                       // The code is stored before the signal, because bindings read the getters
                       // again as soon as codeChanged is emitted.
                       m_code = loaded.data;
                       Q_EMIT codeChanged();
                   },
                   [](const UIInitialState &) {},
                   [](const UILoadingState &) {},
                   [](const UIErrorState &) {},
                   [](const UIDataLoadedState<QList<PromoCode>> &) {},
                   [](const ApplyPromoCodeSuccess &) {},
                   [](const ApplyPromoCodeFailed &) {},
               },
               state);
}

QString PromoCodeDetailScreen::imageUrl() const
{
    return m_code ? m_code->imageUrl : QString();
}

QString PromoCodeDetailScreen::title() const
{
    // Unlike the list's cards, an empty description is shown as it is.
    if (!m_code)
        return {};
    // Only a missing description falls back to the id: with id "AB", no description gives "AB",
    // while an empty one gives an empty title.
    return m_code->description ? *m_code->description : m_code->id;
}

QString PromoCodeDetailScreen::endTime() const
{
    return m_code ? m_context.tr(QStringLiteral("end_time"), {DateTimeUtils::formatDateTimeByPattern(m_code->endTime)})
                  : QString();
}

bool PromoCodeDetailScreen::isHtml() const
{
    return m_code && m_code->isHtmlContent;
}

QString PromoCodeDetailScreen::terms() const
{
    // The text is picked for the language in use at the time of the call.
    return m_code ? m_code->localizeContent().localize(m_context.localization().language()) : QString();
}

QString PromoCodeDetailScreen::actionTitle() const
{
    return m_context.tr(m_args.promo ? QStringLiteral("use_now") : QStringLiteral("use_later"));
}

bool PromoCodeDetailScreen::actionEnabled() const
{
    // Without a code from the opener this is true at once. With one, an unset validity counts as
    // not valid and disables the button.
    return !m_args.promo || m_args.promo->valid.value_or(false);
}

void PromoCodeDetailScreen::closeScreen()
{
    m_context.close();
}

void PromoCodeDetailScreen::pressAction()
{
    if (!actionEnabled())
        return;
    // The screen goes with its route: keep the action apart from it.
    const std::function<void()> action = m_args.action;
    // Closing comes first because the action may act on the opener's own screen: from the promo
    // code list it applies the code, and an accepted code closes that list as well. After this
    // line only the local copy of the action is used.
    m_context.close();
    if (action)
        action();
}

void PromoCodeDetailScreen::openLink(const QString &link)
{
    // openUrl returns false when the link could not be opened; the link is then logged and the
    // screen stays as it is.
    if (!QDesktopServices::openUrl(QUrl(link)))
        Logger::error(QStringLiteral("Error"), link);
}

} // namespace corvela
