#pragma once
// The state holder of the add-saved-place screen: the new place once the back end stored it;
// silent on failure.

#include "core/bloc/cubit.h"
#include "core/bloc/ui_state.h"
#include "domain/usecases/add_save_place_use_case.h"

#include <memory>
#include <variant>

namespace corvela {

using AddSavePlaceState = std::variant<UIInitialState, UIDataLoadedState<SavePlace>>;

class AddSavePlaceCubit : public Cubit<AddSavePlaceState>
{
public:
    explicit AddSavePlaceCubit(std::shared_ptr<AddSavePlaceUseCase> addSavePlace, QObject *parent = nullptr);

    QCoro::Task<> addSavePlace(AddSavePlaceParams body);

private:
    std::shared_ptr<AddSavePlaceUseCase> m_addSavePlace;
};

} // namespace corvela
