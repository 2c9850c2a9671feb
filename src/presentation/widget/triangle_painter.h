#pragma once
// A solid triangle filling its box and pointing right: the tip of a promo card's uses tag.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class TrianglePainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
public:
    explicit TrianglePainter(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // Corners at the top-left, the middle of the right edge and the bottom-left of `size`.
    static void paintTriangle(QPainter &painter, const QSizeF &size, const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};

} // namespace corvela
