#pragma once
// A stand-in for a screen that is not built yet: it names the screen and the route that opened
// it and describes the argument, so every flow can be walked through.

#include "presentation/view/screen_context.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class PlaceholderScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
    Q_PROPERTY(QString screenName READ screenName CONSTANT FINAL)
    Q_PROPERTY(QString routeName READ routeName CONSTANT FINAL)
    Q_PROPERTY(QString argumentText READ argumentText CONSTANT FINAL)
public:
    PlaceholderScreen(ScreenContext context, QString screenName, QString routeName, QVariant argument);

    static QUrl view();

    const QString &screenName() const { return m_screenName; }
    const QString &routeName() const { return m_routeName; }
    const QVariant &argument() const { return m_argument; }
    QString argumentText() const;

    // The back button: closes the stand-in without a result.
    Q_INVOKABLE void back();

    // A readable line for any argument: its text, the stops of a route, or its type and size.
    static QString describe(const QVariant &argument);

private:
    ScreenContext m_context;
    QString m_screenName;
    QString m_routeName;
    QVariant m_argument;
};

} // namespace corvela
