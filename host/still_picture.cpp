#include "still_picture.h"

#include "item_finder.h"
#include "presentation/widget/map/stand_in_tile_cache.h"

#include <QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvela::host {

namespace {

using namespace std::chrono_literals;

// Image and Loader share these values of their `status`.
constexpr int statusLoading = 2;

// The first shown item under `item` that is still loading what it shows (an image, a loader's
// component), described.
std::optional<QString> loadingIn(const QQuickItem &item)
{
    if (!item.isVisible())
        return std::nullopt;
    if ((item.inherits("QQuickImageBase") || item.inherits("QQuickLoader")) &&
        item.property("status").toInt() == statusLoading)
        return ItemFinder::describe(item) + QStringLiteral(" is loading");
    for (const QQuickItem *child : item.childItems()) {
        if (std::optional<QString> found = loadingIn(*child))
            return found;
    }
    return std::nullopt;
}

} // namespace

StillPicture::StillPicture(QQuickWindow &window)
    : m_window(&window)
{
    m_sinceFrame.start();
    // Emitted on the GUI thread for every frame, whichever render loop draws it.
    m_frames = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [this] { m_sinceFrame.restart(); });
}

StillPicture::~StillPicture()
{
    QObject::disconnect(m_frames);
}

std::optional<QString> StillPicture::moving() const
{
    if (!m_window)
        return QStringLiteral("the window is gone");
    if (std::optional<QString> loading = loadingIn(*m_window->contentItem()))
        return loading;
    if (!StandInTileCache::shared().isIdle())
        return QStringLiteral("map tiles are being painted");
    if (m_sinceFrame.elapsed() < quiet.count())
        return QStringLiteral("the window drew a frame less than %1 ms ago").arg(quiet.count());
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> StillPicture::settle(Clock::time_point deadline)
{
    // What was asked for just before (a tap, a camera move) may draw its first frame only now.
    m_sinceFrame.restart();
    for (;;) {
        std::optional<QString> why = moving();
        if (!why || Clock::now() >= deadline)
            co_return why;
        auto pausing = QCoro::sleepFor(20ms);
        co_await pausing;
    }
}

} // namespace corvela::host
