/*
 * Cleans both insets before comparing them with the stored ones, so a repeated report, or NaN
 * after 0, emits nothing.
 */
#include "presentation/safe_area.h"

#include <cmath>

namespace corvela {

namespace {
qreal inset(qreal value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}
} // namespace

void SafeArea::setInsets(qreal top, qreal bottom)
{
    if (inset(top) == m_top && inset(bottom) == m_bottom)
        return;
    m_top = inset(top);
    m_bottom = inset(bottom);
    Q_EMIT changed();
}

} // namespace corvela
