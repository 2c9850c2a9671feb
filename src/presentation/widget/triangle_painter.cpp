/*
 * Fills an item with one solid triangle stretched to its current size. Setting a new colour
 * schedules a repaint, whose paint() hands size and colour to the static routine, which needs no
 * item.
 */
#include "presentation/widget/triangle_painter.h"

#include <QPainter>
#include <QPolygonF>

namespace corvela {

TrianglePainter::TrianglePainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TrianglePainter::setColor(const QColor &color)
{
    // An unchanged colour neither signals nor repaints.
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void TrianglePainter::paintTriangle(QPainter &painter, const QSizeF &size, const QColor &color)
{
    const QPolygonF triangle{{0, 0}, {size.width(), size.height() / 2}, {0, size.height()}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
}

void TrianglePainter::paint(QPainter *painter)
{
    paintTriangle(*painter, size(), m_color);
}

} // namespace corvela
