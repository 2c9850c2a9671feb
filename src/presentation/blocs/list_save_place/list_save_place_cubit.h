#pragma once
// The state holder of the saved-places list: loading on, loading off, then the places.

#include "core/bloc/cubit.h"
#include "core/bloc/ui_state.h"
#include "domain/usecases/get_save_places_use_case.h"

#include <memory>
#include <variant>

namespace corvela {

using ListSavePlaceState = std::variant<UIInitialState, UILoadingState, UIDataLoadedState<QList<SavePlace>>>;

class ListSavePlaceCubit : public Cubit<ListSavePlaceState>
{
public:
    explicit ListSavePlaceCubit(std::shared_ptr<GetSavePlacesUseCase> getSavePlaces, QObject *parent = nullptr);

    QCoro::Task<> getSavePlaces();

private:
    std::shared_ptr<GetSavePlacesUseCase> m_getSavePlaces;
};

} // namespace corvela
