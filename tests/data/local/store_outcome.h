#pragma once
// Runs a store task to its end in a test and keeps its value or the text of its failure
// (QCoro::waitFor alone would never return from a task that throws).

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

namespace corvela::test {

template<typename T> struct Outcome
{
    std::optional<T> value;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

template<typename T> auto settle(QCoro::Task<T> task)
{
    using V = std::conditional_t<std::is_void_v<T>, bool, T>;
    auto run = [](QCoro::Task<T> running) -> QCoro::Task<Outcome<V>> {
        Outcome<V> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(running);
                outcome.value = true;
            } else {
                outcome.value = co_await std::move(running);
            }
        } catch (const std::exception &e) {
            outcome.error = QString::fromUtf8(e.what());
            if (outcome.error.isEmpty())
                outcome.error = QStringLiteral("failed");
        }
        co_return outcome;
    };
    return QCoro::waitFor(run(std::move(task)));
}

} // namespace corvela::test
