#pragma once
// Waits until a window shows a picture that no longer changes by itself, so that a journey saves
// the same file every time it runs: no shown image or loader still loading, no stand-in map tile
// still being painted, and no frame drawn for a while (animations, a camera move and a growing
// route line have ended; a timer that changes the screen later is the journey's to wait for).

#include <QCoroTask>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QQuickWindow;

namespace corvela::host {

class StillPicture
{
public:
    using Clock = std::chrono::steady_clock;
    // How long the window must draw nothing to count as still.
    static constexpr std::chrono::milliseconds quiet{300};

    explicit StillPicture(QQuickWindow &window);
    ~StillPicture();
    StillPicture(const StillPicture &) = delete;
    StillPicture &operator=(const StillPicture &) = delete;

    // What still moves on screen; nothing once the picture is still.
    std::optional<QString> moving() const;
    // Waits until the picture is still (at least `quiet` from now) or `deadline` passed; what
    // still moved then, or nothing.
    QCoro::Task<std::optional<QString>> settle(Clock::time_point deadline);

private:
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QElapsedTimer m_sinceFrame;
};

} // namespace corvela::host
