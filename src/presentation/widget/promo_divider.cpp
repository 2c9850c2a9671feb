/*
 * Paints a ticket divider as two round notches and a column of dashes in one colour. The item's
 * paint delegates to the static paintDivider, which needs only a painter and can draw the same
 * divider elsewhere.
 */
#include "presentation/widget/promo_divider.h"

#include <QPainter>

namespace corvela {

PromoDivider::PromoDivider(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitWidth(2 * notchRadius);
    // 144 + 8 = 152, just enough for the whole lower notch.
    setImplicitHeight(bottomNotchY + notchRadius);
}

void PromoDivider::setColor(const QColor &color)
{
    // An unchanged colour causes neither a signal nor a repaint.
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void PromoDivider::paintDivider(QPainter &painter, qreal lineX, qreal height, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(lineX, topNotchY), notchRadius, notchRadius);
    painter.drawEllipse(QPointF(lineX, bottomNotchY), notchRadius, notchRadius);
    // Each dash is a filled bar so its ends are exact (a pen's caps would lengthen it).
    for (qreal y = firstDashY; y < height; y += dashStep)
        painter.drawRect(QRectF(lineX - dashWidth / 2, y, dashWidth, std::min(dashLength, height - y)));
}

void PromoDivider::paint(QPainter *painter)
{
    paintDivider(*painter, notchRadius, height(), m_color);
}

} // namespace corvela
