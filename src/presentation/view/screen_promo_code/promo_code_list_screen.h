#pragma once
// The controller of the promo code list: one page of the codes that fit the order, a typed code,
// and trying a code on the screen's own copy of the order; an accepted code closes the screen
// with that copy (the code and its new estimate), a refused one keeps the screen open.

#include "domain/entities/order_info.h"
#include "presentation/blocs/promo_code/promo_code_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/view/screen_promo_code/promo_code_list_model.h"

#include <QObject>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class PromoCodeListScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(corvela::PromoCodeListModel *codes READ codes CONSTANT FINAL)
    // The page arrived and holds no code (not after a failed page).
    Q_PROPERTY(bool showsNoPromo READ showsNoPromo NOTIFY showsNoPromoChanged BINDABLE bindableShowsNoPromo FINAL)
    // The typed code has more than blanks.
    Q_PROPERTY(bool canApply READ canApply NOTIFY canApplyChanged BINDABLE bindableCanApply FINAL)
public:
    PromoCodeListScreen(ScreenContext context, std::shared_ptr<PromoCodeCubit> cubit, OrderInfo orderInfo);
    ~PromoCodeListScreen() override;

    static QUrl view();
    // Asks for the first (and only) page.
    void start();

    PromoCodeListModel *codes() { return &m_codes; }
    bool showsNoPromo() const { return m_showsNoPromo; }
    QBindable<bool> bindableShowsNoPromo() { return &m_showsNoPromo; }
    bool canApply() const { return m_canApply; }
    QBindable<bool> bindableCanApply() { return &m_canApply; }
    const OrderInfo &orderInfo() const { return *m_orderInfo; }

    Q_INVOKABLE void back();
    // The code field's text after every edit (already in capitals).
    Q_INVOKABLE void setCode(const QString &code);
    // The apply button: tries the typed code without its surrounding blanks.
    Q_INVOKABLE void applyTypedCode();
    // "use now" on the card in `row`: tries that code when it is valid.
    Q_INVOKABLE void useCode(int row);
    // A tap elsewhere on the card in `row`: its detail, whose "use now" tries it.
    Q_INVOKABLE void openCode(int row);

Q_SIGNALS:
    void showsNoPromoChanged();
    void canApplyChanged();

private:
    void onState(const PromoCodeCubitState &state);
    void apply(const QString &promoCodeId);

    ScreenContext m_context;
    std::shared_ptr<PromoCodeCubit> m_cubit;
    // The screen's copy; refused codes stay in it, the booking's order is never touched.
    std::shared_ptr<OrderInfo> m_orderInfo;
    QString m_code;
    PromoCodeListModel m_codes;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PromoCodeListScreen, bool, m_showsNoPromo, false,
                                         &PromoCodeListScreen::showsNoPromoChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PromoCodeListScreen, bool, m_canApply, false,
                                         &PromoCodeListScreen::canApplyChanged)
    std::unique_ptr<BlocListenerWidget<PromoCodeCubit>> m_listener;
};

} // namespace corvela
