#pragma once
// A stand-in for a screen that is not built yet: it names the screen and the route that opened
// it and describes the argument, so every flow can be walked through.

#include <QObject>
#include <QVariant>

namespace corvela {

class PlaceholderScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString screenName READ screenName CONSTANT)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString argumentText READ argumentText CONSTANT)
public:
    PlaceholderScreen(QString screenName, QString routeName, QVariant argument);

    const QString &screenName() const { return m_screenName; }
    const QString &routeName() const { return m_routeName; }
    const QVariant &argument() const { return m_argument; }
    QString argumentText() const;

    // A readable line for any argument: its text, or its type and size.
    static QString describe(const QVariant &argument);

private:
    QString m_screenName;
    QString m_routeName;
    QVariant m_argument;
};

} // namespace corvela
