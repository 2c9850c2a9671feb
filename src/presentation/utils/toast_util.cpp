/*
 * Runs a one-at-a-time toast queue on two single-shot timers. The show functions build a toast and
 * pass it to enqueue(), which starts it at once when nothing is on screen. From then on the show
 * timer starts the fade timer, whose timeout clears the current toast and takes the next one. A
 * toast therefore holds the screen for 2000 + 350 ms before its successor appears.
 */
#include "presentation/utils/toast_util.h"

#include "presentation/utils/error_text.h"

#include <algorithm>

namespace corvela {

namespace {
constexpr QRgb kErrorText = 0xFFC8281E;
constexpr QRgb kSuccessText = 0xFF0E7A45;
} // namespace

// The localization is kept by reference, so it must outlive this object.
ToastUtil::ToastUtil(const Localization &localization, QObject *parent)
    : QObject(parent)
    , m_localization(localization)
{
    // A coarse timer may fire up to 5 % early; a toast is shown for its whole time.
    m_showTimer.setTimerType(Qt::PreciseTimer);
    m_fadeTimer.setTimerType(Qt::PreciseTimer);
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowMs);
    m_fadeTimer.setSingleShot(true);
    m_fadeTimer.setInterval(kFadeMs);
    // m_current stays set here: the view still needs the text and colours while the toast fades
    // out.
    connect(&m_showTimer, &QTimer::timeout, this, [this] {
        m_showing = false;
        Q_EMIT toastChanged();
        m_fadeTimer.start();
    });
    // Only now does the toast stop counting as current, so its message can be queued again.
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] {
        m_current.reset();
        Q_EMIT toastChanged();
        showNext();
    });
}

void ToastUtil::showToast(const QColor &backgroundColor, const QString &message, Gravity gravity,
                          const QString &iconRes)
{
    enqueue(Toast{message, backgroundColor, QColor(0xFF1B2430), iconRes, gravity});
}

void ToastUtil::showErrorMsg(const QString &message)
{
    enqueue(Toast{message, QColor(kErrorBackground), QColor(kErrorText), {}, Gravity::Bottom});
}

void ToastUtil::showSuccessMsg(const QString &message)
{
    enqueue(Toast{message, QColor(kSuccessBackground), QColor(kSuccessText), {}, Gravity::Bottom});
}

void ToastUtil::showSuccessIconMsg(const QString &message)
{
    enqueue(Toast{message, QColor(kSuccessBackground), QColor(kSuccessText), QString::fromLatin1(kCheckIcon),
                  Gravity::Top});
}

void ToastUtil::showErrorToast(const ErrorPtr &error)
{
    showErrorMsg(errorText(error, m_localization));
}

ToastUtil::Gravity ToastUtil::place() const
{
    const Gravity g = m_current ? m_current->gravity : Gravity::Bottom;
    // The toast's own gravity is not changed, so a bottom toast returns to its place when the
    // keyboard closes. Top toasts are unaffected.
    return g == Gravity::Bottom && m_keyboardVisible ? Gravity::Center : g;
}

QString ToastUtil::placement() const
{
    switch (place()) {
    case Gravity::Top:
        return QStringLiteral("top");
    case Gravity::Center:
        return QStringLiteral("center");
    case Gravity::Bottom:
        break;
    }
    return QStringLiteral("bottom");
}

void ToastUtil::setKeyboardVisible(bool visible)
{
    if (visible == m_keyboardVisible)
        return;
    m_keyboardVisible = visible;
    // placement depends on the keyboard too, so its bindings must be told.
    Q_EMIT toastChanged();
}

void ToastUtil::setTopClearance(qreal pixels)
{
    // Clamping comes before the comparison, so going from 0 to -5 emits nothing. NaN also becomes
    // 0, because std::max keeps its first argument when the comparison fails.
    const qreal clearance = std::max<qreal>(0, pixels);
    if (clearance == m_topClearance)
        return;
    m_topClearance = clearance;
    Q_EMIT clearanceChanged();
}

void ToastUtil::setBottomClearance(qreal pixels)
{
    const qreal clearance = std::max<qreal>(0, pixels);
    if (clearance == m_bottomClearance)
        return;
    m_bottomClearance = clearance;
    Q_EMIT clearanceChanged();
}

void ToastUtil::enqueue(Toast toast)
{
    // A message already on screen or waiting is not said twice (a screen may repeat it on every
    // redraw); the toasts after it would come late.
    const auto same = [&](const Toast &other) { return other.message == toast.message; };
    // Only the text is compared: the same message with another colour, icon or gravity is dropped
    // as well, even during the fade-out.
    if ((m_current && same(*m_current)) || std::any_of(m_queue.cbegin(), m_queue.cend(), same))
        return;
    m_queue.enqueue(std::move(toast));
    // While a toast is current, its fade timer fetches the next one; calling showNext() here would
    // cut it short.
    if (!m_current)
        showNext();
}

void ToastUtil::showNext()
{
    if (m_queue.isEmpty())
        return;
    // The toast and the flag are both set before the signal, so views read one consistent state.
    m_current = m_queue.dequeue();
    m_showing = true;
    Q_EMIT toastChanged();
    // The fade in is part of the time on screen.
    m_showTimer.start();
}

} // namespace corvela
