/*
 * Fetches the saved places on request and publishes them; a failed fetch only switches loading
 * off, with no error state.
 */
#include "presentation/blocs/list_save_place/list_save_place_cubit.h"

#include <QPointer>

namespace corvela {

ListSavePlaceCubit::ListSavePlaceCubit(std::shared_ptr<GetSavePlacesUseCase> getSavePlaces, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , m_getSavePlaces(std::move(getSavePlaces))
{}

QCoro::Task<> ListSavePlaceCubit::getSavePlaces()
{
    QPointer self(this);
    // Keeps the use case alive if the cubit is destroyed during the wait.
    const auto useCase = m_getSavePlaces;
    emit(UILoadingState{true});
    auto savedPlaces = useCase->call();
    const auto result = co_await savedPlaces;
    if (!self)
        co_return;
    emit(UILoadingState{false});
    if (result.isSuccess())
        emit(UIDataLoadedState<QList<SavePlace>>{result.data()});
}

} // namespace corvela
