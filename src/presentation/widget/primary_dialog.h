#pragma once
// The controller of the module's modal dialog: optional header image and bold title, the
// message, and a row of an optional secondary button and the primary button. Either button
// closes the dialog first, then runs its action.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace corvela {

class Route;

class PrimaryDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown through DialogUtils")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString message READ message CONSTANT FINAL)
    Q_PROPERTY(QString headerImage READ headerImage CONSTANT FINAL)
    Q_PROPERTY(QString positiveTitle READ positiveTitle CONSTANT FINAL)
    Q_PROPERTY(QString negativeTitle READ negativeTitle CONSTANT FINAL)
public:
    struct Content
    {
        QString message;
        QString positiveTitle;
        QString title;
        QString headerImage;   // an image asset path
        QString negativeTitle; // empty: no secondary button
    };

    PrimaryDialog(Content content, std::function<void()> onPositiveTap, std::function<void()> onNegativeTap = {});

    void setRoute(Route *route) { m_route = route; }

    QString title() const { return m_content.title; }
    QString message() const { return m_content.message; }
    QString headerImage() const { return m_content.headerImage; }
    QString positiveTitle() const { return m_content.positiveTitle; }
    QString negativeTitle() const { return m_content.negativeTitle; }

    Q_INVOKABLE void positiveTap();
    Q_INVOKABLE void negativeTap();

private:
    void close();

    Content m_content;
    std::function<void()> m_onPositiveTap;
    std::function<void()> m_onNegativeTap;
    QPointer<Route> m_route;
};

} // namespace corvela
