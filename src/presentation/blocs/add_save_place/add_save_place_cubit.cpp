/*
 * Stores a new saved place through its use case and emits the stored place once that succeeds.
 */
#include "presentation/blocs/add_save_place/add_save_place_cubit.h"

#include <QPointer>

namespace corvela {

AddSavePlaceCubit::AddSavePlaceCubit(std::shared_ptr<AddSavePlaceUseCase> addSavePlace, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , m_addSavePlace(std::move(addSavePlace))
{}

QCoro::Task<> AddSavePlaceCubit::addSavePlace(AddSavePlaceParams body)
{
    // Turns null if this object is destroyed during the wait, which would otherwise make the
    // emission a use after free.
    QPointer self(this);
    const auto useCase = m_addSavePlace;
    auto adding = useCase->call(std::move(body));
    const auto result = co_await adding;
    if (self && result.isSuccess())
        emit(UIDataLoadedState<SavePlace>{result.data()});
}

} // namespace corvela
