#pragma once
// The look of the module for its views: the colours and font of the root view's theme, and the
// text sizes scaled by the rider's system text size.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class AppTheme : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QColor primary READ primary CONSTANT FINAL)
    Q_PROPERTY(QColor darkBlue READ darkBlue CONSTANT FINAL)
    Q_PROPERTY(QColor background READ background CONSTANT FINAL)
    Q_PROPERTY(QColor disabled READ disabled CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryButton READ secondaryButton CONSTANT FINAL)
    Q_PROPERTY(QColor border READ border CONSTANT FINAL)
    Q_PROPERTY(QColor text READ text CONSTANT FINAL)
    Q_PROPERTY(QColor subtleText READ subtleText CONSTANT FINAL)
    Q_PROPERTY(QColor hint READ hint CONSTANT FINAL)
    Q_PROPERTY(QColor primaryText READ primaryText CONSTANT FINAL)
    Q_PROPERTY(QColor errorText READ errorText CONSTANT FINAL)
    Q_PROPERTY(QColor avatarGround READ avatarGround CONSTANT FINAL)
    Q_PROPERTY(QColor primarySoft READ primarySoft CONSTANT FINAL)
    Q_PROPERTY(QColor pageGround READ pageGround CONSTANT FINAL)
    Q_PROPERTY(QColor divider READ divider CONSTANT FINAL)
    Q_PROPERTY(QColor pressed READ pressed CONSTANT FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT FINAL)
    Q_PROPERTY(qreal textScale READ textScale CONSTANT FINAL)
public:
    using QObject::QObject;

    static QString title() { return QStringLiteral("Corvela"); }
    static QColor primary() { return QColor(0xFFFE5F00); }
    static QColor darkBlue() { return QColor(0xFF0A3263); }
    static QColor background() { return QColor(Qt::white); }
    static QColor disabled() { return QColor(0xFFC1C7CD); }
    static QColor secondaryButton() { return QColor(0xFFF1F3F5); }
    static QColor border() { return QColor(0xFFD5DAE0); }
    static QColor text() { return QColor(0xFF1B2430); }
    // Secondary text: at least 4.5:1 on white and on the light greys of the page ground.
    static QColor subtleText() { return QColor(0xFF5E6A77); }
    // A field's hint: lighter than secondary text, still 4.5:1 on white and the page ground.
    static QColor hint() { return QColor(0xFF626E7B); }
    // Small orange text on a light ground (tags, counters), where the brand's orange is too pale.
    static QColor primaryText() { return QColor(0xFFB54200); }
    static QColor errorText() { return QColor(0xFFB3261E); }
    static QColor avatarGround() { return QColor(0xFFE3E6EA); }
    // The pale orange behind an orange icon.
    static QColor primarySoft() { return QColor(0xFFFFF1E8); }
    // The light grey ground of list pages and the strips between list sections.
    static QColor pageGround() { return QColor(0xFFF3F4F6); }
    // Thin lines between rows.
    static QColor divider() { return QColor(0xFFE8EBEF); }
    // A row or flat button while pressed.
    static QColor pressed() { return QColor(0xFFF1F3F5); }
    // Falls back to the platform's default font where it is not installed.
    static QString fontFamily() { return QStringLiteral("GilroyMedium"); }

    // The system text size as a factor of the normal one (1.5: text half as large again), as
    // the host's platform reports it; views made after a change use the new one.
    static qreal textScale();
    // Keeps `scale` when it is a factor the views are laid out for (0.5 to 3), else nothing
    // changes and the answer is false.
    static bool setTextScale(qreal scale);
    // Every text of the views is sized through this: `pixels` at the normal text size, scaled.
    Q_INVOKABLE static int textSize(int pixels);
};

} // namespace corvela
