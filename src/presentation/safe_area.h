#pragma once
// The parts of the module's window that the phone covers (status bar and notch at the top, the
// home indicator or gesture bar at the bottom), in logical points, as the host app reports them.
// Screens keep their controls out of them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class SafeArea : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal top READ top NOTIFY changed FINAL)
    Q_PROPERTY(qreal bottom READ bottom NOTIFY changed FINAL)
public:
    using QObject::QObject;

    qreal top() const { return m_top; }
    qreal bottom() const { return m_bottom; }
    // Negative or non-finite insets count as none.
    void setInsets(qreal top, qreal bottom);

Q_SIGNALS:
    void changed();

private:
    qreal m_top = 0;
    qreal m_bottom = 0;
};

} // namespace corvela
