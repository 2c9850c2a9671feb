#pragma once
// The shape of every use case: one asynchronous `call` that answers a DataState. `call` is
// virtual so that state holders can be driven by hand-written stand-ins in tests.

#include "core/resources/data_state.h"

#include <QCoroTask>

namespace corvela {

// A use case taking one argument, `params`.
template<typename Type, typename Params> class UseCase
{
public:
    virtual ~UseCase() = default;
    virtual QCoro::Task<DataState<Type>> call(Params params) = 0;
};

// A use case taking no argument.
template<typename Type> class UseCase<Type, void>
{
public:
    virtual ~UseCase() = default;
    virtual QCoro::Task<DataState<Type>> call() = 0;
};

template<typename Type> using NoParamsUseCase = UseCase<Type, void>;

} // namespace corvela
