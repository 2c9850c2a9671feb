#pragma once
// The result of every repository operation: success with a value, or failure with an optional error.

#include "core/error.h"

#include <utility>
#include <variant>

namespace corvela {

// The value type of operations that yield nothing.
using Unit = std::monostate;

template<typename T> struct DataSuccess
{
    T data;
};

struct DataFailed
{
    ErrorPtr error; // null for a failure that has nothing to show
};

template<typename T> class DataState
{
public:
    // A failure without error (coroutine results must be default-constructible).
    DataState()
        : m_value(DataFailed{})
    {}
    DataState(DataSuccess<T> success)
        : m_value(std::move(success))
    {}
    DataState(DataFailed failed)
        : m_value(std::move(failed))
    {}

    static DataState success(T data) { return DataState(DataSuccess<T>{std::move(data)}); }
    static DataState failed(ErrorPtr error = {}) { return DataState(DataFailed{std::move(error)}); }

    bool isSuccess() const { return std::holds_alternative<DataSuccess<T>>(m_value); }
    bool isFailed() const { return !isSuccess(); }
    const T &data() const { return std::get<DataSuccess<T>>(m_value).data; }
    T &data() { return std::get<DataSuccess<T>>(m_value).data; }
    // The error of a failure; null for a success or a failure without error.
    ErrorPtr error() const
    {
        const auto *f = std::get_if<DataFailed>(&m_value);
        return f ? f->error : nullptr;
    }

private:
    std::variant<DataSuccess<T>, DataFailed> m_value;
};

} // namespace corvela
