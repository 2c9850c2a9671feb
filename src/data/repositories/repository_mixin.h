#pragma once
// The one place where failures of repository operations become values.

#include "core/error.h"
#include "core/logger.h"
#include "core/resources/data_state.h"

#include <QCoroTask>

#include <concepts>
#include <exception>
#include <type_traits>

namespace corvela {

namespace detail {
template<typename T> struct TaskValue;
template<typename T> struct TaskValue<QCoro::Task<T>>
{
    using type = T;
};
} // namespace detail

// Awaits `task` and drops its value, for operations whose callers only learn that they ended.
template<typename T> QCoro::Task<> discardValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Runs `call` (a callable returning QCoro::Task<T>), awaits it and answers DataSuccess with its
// value, or DataFailed with its error after logging "Error". Never throws. Task<void> yields Unit.
template<typename Call>
auto handleException(Call call) -> QCoro::Task<
    DataState<std::conditional_t<std::is_void_v<typename detail::TaskValue<std::invoke_result_t<Call>>::type>, Unit,
                                 typename detail::TaskValue<std::invoke_result_t<Call>>::type>>>
{
    using Raw = typename detail::TaskValue<std::invoke_result_t<Call>>::type;
    using T = std::conditional_t<std::is_void_v<Raw>, Unit, Raw>;
    ErrorPtr error;
    try {
        // The task is a named local: g++ 12 miscounts what a temporary owns inside co_await.
        auto running = call();
        if constexpr (std::is_void_v<Raw>) {
            co_await running;
            co_return DataState<T>::success(Unit{});
        } else {
            co_return DataState<T>::success(co_await running);
        }
    } catch (...) {
        error = errorFromException(std::current_exception());
    }
    Logger::error(QStringLiteral("Error"), error);
    co_return DataState<T>::failed(error);
}

} // namespace corvela
