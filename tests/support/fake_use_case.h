#pragma once
// Stand-ins for use cases where a test must control each answer and when it arrives: answers
// are given out in the order they were queued (the last one repeats; none queued is a failure
// without error), each after its own delay, and every question is recorded.

#include "core/usecases/usecase.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <type_traits>

namespace corvela::test {

// Waits `delay` on the event loop (nothing for zero).
inline QCoro::Task<> pause(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0)
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    // The timer's wrapper and its task are named locals: g++ 12 miscounts what a temporary owns
    // inside co_await.
    const auto waiting = qCoro(timer);
    auto elapsed = waiting.waitForTimeout();
    co_await elapsed;
}

template<typename T> class AnswerQueue
{
public:
    struct Answer
    {
        DataState<T> result;
        std::chrono::milliseconds delay{0};
    };

    void answer(DataState<T> result, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        m_answers.append(Answer{std::move(result), delay});
    }
    void succeed(T data, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        answer(DataState<T>::success(std::move(data)), delay);
    }
    void fail(ErrorPtr error = {}, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        answer(DataState<T>::failed(std::move(error)), delay);
    }
    void clearAnswers() { m_answers.clear(); }

    // Each answer appends "<name> done" here once given, when set.
    QStringList *timeline = nullptr;
    QString name;

protected:
    Answer next()
    {
        if (m_answers.isEmpty())
            return Answer{};
        return m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
    }

    QCoro::Task<DataState<T>> give(Answer answer)
    {
        QStringList *const out = timeline;
        const QString label = name + QStringLiteral(" done");
        auto delayed = pause(answer.delay);
        co_await delayed;
        if (out)
            out->append(label);
        co_return answer.result;
    }

private:
    QList<Answer> m_answers;
};

// `UseCase` with the argument type `P`.
template<typename UseCase, typename T, typename P> class FakeUseCase : public UseCase, public AnswerQueue<T>
{
public:
    FakeUseCase()
        : UseCase(nullptr)
    {}
    QList<P> asks;
    QCoro::Task<DataState<T>> call(P params) override
    {
        asks.append(params);
        return this->give(this->next());
    }
};

// `UseCase` without argument.
template<typename UseCase, typename T> class FakeNoParamsUseCase : public UseCase, public AnswerQueue<T>
{
public:
    // The use case's collaborators are never used: each is null.
    FakeNoParamsUseCase() requires std::is_constructible_v<UseCase, std::nullptr_t> : UseCase(nullptr) {}
    FakeNoParamsUseCase() requires(!std::is_constructible_v<UseCase, std::nullptr_t>)
        : UseCase(nullptr, nullptr)
    {}
    int asks = 0;
    QCoro::Task<DataState<T>> call() override
    {
        ++asks;
        return this->give(this->next());
    }
};

} // namespace corvela::test
