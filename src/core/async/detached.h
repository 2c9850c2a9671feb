#pragma once
// Starting work that is not awaited: the coroutine runs on the event loop until it ends, its
// states still arrive, and a failure escaping it is logged rather than lost.
// A coroutine that uses its owner after a co_await must guard it (see `OwnerGuard`).

#include "core/error.h"
#include "core/logger.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>

namespace corvela {

// Starts `task` (already running up to its first suspension) and lets it finish on its own.
template<typename T> void startDetached(QCoro::Task<T> &&task)
{
    [](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
        }
    }(std::move(task));
}

// Captured at the start of a member coroutine: `if (!guard) co_return;` after each co_await keeps
// the coroutine from touching an owner that was destroyed meanwhile.
using OwnerGuard = QPointer<QObject>;

} // namespace corvela
