#pragma once
// The controller of a promo code's detail: shows the code it was given, or loads it by id, with
// one button that closes the screen and then runs the opener's action ("use now" for a code the
// opener holds, enabled only when the code applies; "use later" otherwise, always enabled).
// Links in HTML terms open outside the module.

#include "presentation/blocs/promo_code/promo_code_cubit.h"
#include "presentation/view/screen_context.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_args.h"

#include <QObject>
#include <QProperty>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvela {

class PromoCodeDetailScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with PromoCodeDetailScreen::show")
    // The state holds a code: its image replaces the banner and its texts show.
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString endTime READ endTime NOTIFY codeChanged FINAL)
    // The terms: an HTML fragment when `isHtml`, plain text otherwise; empty shows nothing.
    Q_PROPERTY(bool isHtml READ isHtml NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString terms READ terms NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString actionTitle READ actionTitle CONSTANT FINAL)
    Q_PROPERTY(bool actionEnabled READ actionEnabled CONSTANT FINAL)
public:
    PromoCodeDetailScreen(ScreenContext context, std::shared_ptr<PromoCodeCubit> cubit, PromoCodeDetailArgs args);
    ~PromoCodeDetailScreen() override;

    // Opens the detail of `promoCodeId` on top of `context`'s navigator; `action` runs once the
    // detail has closed through its button. With `promo` it is shown as given.
    static void show(const ScreenContext &context, const QString &promoCodeId, std::function<void()> action,
                     std::optional<PromoCode> promo = std::nullopt);

    static QUrl view();
    // Shows the given code, or loads it (with the loading indicator).
    void start();

    bool hasCode() const { return m_code.has_value(); }
    QString imageUrl() const;
    QString title() const;
    QString endTime() const;
    bool isHtml() const;
    QString terms() const;
    QString actionTitle() const;
    bool actionEnabled() const;

    Q_INVOKABLE void closeScreen();
    // The bottom button: closes, then runs the action.
    Q_INVOKABLE void pressAction();
    // A link tapped in the terms.
    Q_INVOKABLE void openLink(const QString &link);

Q_SIGNALS:
    void codeChanged();

private:
    void onState(const PromoCodeCubitState &state);

    ScreenContext m_context;
    std::shared_ptr<PromoCodeCubit> m_cubit;
    PromoCodeDetailArgs m_args;
    std::optional<PromoCode> m_code;
    std::unique_ptr<BlocListenerWidget<PromoCodeCubit>> m_listener;
};

} // namespace corvela
