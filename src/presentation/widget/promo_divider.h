#pragma once
// The ticket divider of a promo card, drawn in the page's ground colour: two notches of radius 8
// centred on its line at 16 and 144 from its top (they bite into the card's top and bottom
// edges when the divider starts 16 above a 128-high card), and a dashed line 2 wide along it,
// dashes 8 long starting every 16 from 28 down to its height.
// The line is the divider's left edge; the item reaches `notchRadius` further left so that
// whole notches fit inside it, so place it at (line x - notchRadius).

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace corvela {

class PromoDivider : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
public:
    static constexpr qreal notchRadius = 8;
    static constexpr qreal topNotchY = 16;
    static constexpr qreal bottomNotchY = 144;
    static constexpr qreal dashWidth = 2;
    static constexpr qreal dashLength = 8;
    static constexpr qreal dashStep = 16;
    static constexpr qreal firstDashY = 28;

    explicit PromoDivider(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // Draws the divider whose line runs down x = `lineX`, `height` long.
    static void paintDivider(QPainter &painter, qreal lineX, qreal height, const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};

} // namespace corvela
