#pragma once
// Short messages over the current screen that go away by themselves: each shows for 2 s with a
// 350 ms fade in and out, one after another in the order asked; a message already shown or
// waiting is not queued again. A bottom toast shows in the
// middle while the on-screen keyboard is open. The root view draws the current toast.

#include "core/error.h"

#include <QColor>
#include <QObject>
#include <QQueue>
#include <QTimer>

#include <optional>

namespace corvela {

class Localization;

class ToastUtil : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showing READ showing NOTIFY toastChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY toastChanged FINAL)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY toastChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY toastChanged FINAL)
    Q_PROPERTY(QString iconRes READ iconRes NOTIFY toastChanged FINAL)
    Q_PROPERTY(QString placement READ placement NOTIFY toastChanged FINAL)
    Q_PROPERTY(bool keyboardVisible READ keyboardVisible WRITE setKeyboardVisible NOTIFY toastChanged FINAL)
    // The bands at the window's top and bottom that the screen shown now keeps for what a toast must
    // never cover (the booking screen's stop card; its panel with the Book button), in logical
    // pixels from each edge; 0 when it keeps none. Toasts stand between them.
    Q_PROPERTY(qreal topClearance READ topClearance WRITE setTopClearance NOTIFY clearanceChanged FINAL)
    Q_PROPERTY(qreal bottomClearance READ bottomClearance WRITE setBottomClearance NOTIFY clearanceChanged FINAL)
public:
    enum class Gravity { Top, Center, Bottom };
    Q_ENUM(Gravity)

    static constexpr int kShowMs = 2000;
    static constexpr int kFadeMs = 350;
    static constexpr QRgb kErrorBackground = 0xFFFFEBEA;
    static constexpr QRgb kSuccessBackground = 0xFFE8F9EF;
    static constexpr auto kCheckIcon = "res/image/ic_check_circle.png";

    struct Toast
    {
        QString message;
        QColor backgroundColor;
        QColor textColor;
        QString iconRes;
        Gravity gravity = Gravity::Bottom;
    };

    explicit ToastUtil(const Localization &localization, QObject *parent = nullptr);

    void showToast(const QColor &backgroundColor, const QString &message, Gravity gravity = Gravity::Bottom,
                   const QString &iconRes = {});
    Q_INVOKABLE void showErrorMsg(const QString &message);
    Q_INVOKABLE void showSuccessMsg(const QString &message);
    Q_INVOKABLE void showSuccessIconMsg(const QString &message);
    void showErrorToast(const ErrorPtr &error);

    // The toast on screen (also while it fades out), if any.
    const std::optional<Toast> &current() const { return m_current; }
    int pending() const { return int(m_queue.size()); }

    bool showing() const { return m_showing; }
    QString message() const { return m_current ? m_current->message : QString(); }
    QColor backgroundColor() const { return m_current ? m_current->backgroundColor : QColor(); }
    QColor textColor() const { return m_current ? m_current->textColor : QColor(); }
    QString iconRes() const { return m_current ? m_current->iconRes : QString(); }
    // Where the current toast is drawn now.
    Gravity place() const;
    // The same for views: "top", "center" or "bottom".
    QString placement() const;
    bool keyboardVisible() const { return m_keyboardVisible; }
    void setKeyboardVisible(bool visible);
    qreal topClearance() const { return m_topClearance; }
    qreal bottomClearance() const { return m_bottomClearance; }
    void setTopClearance(qreal pixels);
    void setBottomClearance(qreal pixels);

Q_SIGNALS:
    void toastChanged();
    void clearanceChanged();

private:
    void enqueue(Toast toast);
    void showNext();

    const Localization &m_localization;
    QQueue<Toast> m_queue;
    std::optional<Toast> m_current;
    bool m_showing = false;
    bool m_keyboardVisible = false;
    qreal m_topClearance = 0;
    qreal m_bottomClearance = 0;
    QTimer m_showTimer;
    QTimer m_fadeTimer;
};

} // namespace corvela
