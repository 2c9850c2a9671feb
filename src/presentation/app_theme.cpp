#include "presentation/app_theme.h"

#include <QtMath>

#include <atomic>
#include <cmath>

namespace corvela {

namespace {

// One module per process, shown on one surface: the scale is the process's.
std::atomic<qreal> g_textScale{1.0};

} // namespace

qreal AppTheme::textScale()
{
    return g_textScale.load();
}

bool AppTheme::setTextScale(qreal scale)
{
    if (!std::isfinite(scale) || scale < 0.5 || scale > 3.0)
        return false;
    g_textScale.store(scale);
    return true;
}

int AppTheme::textSize(int pixels)
{
    return qRound(pixels * g_textScale.load());
}

} // namespace corvela
