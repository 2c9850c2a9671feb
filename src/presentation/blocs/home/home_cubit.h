#pragma once
// The state holder of the home screen: saved and recent places, the current location, a
// resumable pending order, the ongoing-order check and the host's create-order request.

#include "config/app_config.h"
#include "core/bloc/cubit.h"
#include "core/event_bus/event_bus_mixin.h"
#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_local_route_stops_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_pending_order_use_case.h"
#include "domain/usecases/get_save_places_use_case.h"
#include "platform_channel/create_order_request.h"
#include "presentation/blocs/home/home_state.h"

#include <memory>

namespace corvela {

class HomeCubit : public Cubit<HomeState>, public EventBusMixin
{
public:
    struct Dependencies
    {
        std::shared_ptr<GetSavePlacesUseCase> getSavePlaces;
        std::shared_ptr<GetLocalRouteStopsUseCase> getLocalRouteStops;
        std::shared_ptr<GetPendingOrderUseCase> getPendingOrder;
        std::shared_ptr<GetOnGoingOrdersUseCase> getOnGoingOrders;
        std::shared_ptr<AppConfig> appConfig;
        std::shared_ptr<GetCurrentLocationUserCase> getCurrentLocation;
        std::shared_ptr<EventBus> eventBus;
    };

    // Listens to the event bus (a saved pending order is reloaded) and starts asking the host
    // for a waiting create-order request.
    explicit HomeCubit(Dependencies dependencies, QObject *parent = nullptr);

    // True (and HasOnGoingOrderState) when the user has an order in progress.
    QCoro::Task<bool> getOnGoingOrders();
    QCoro::Task<> getSavePlaces();
    QCoro::Task<> getSearchHistory();
    // Always emits, also when no location could be had.
    QCoro::Task<> getCurrentLocationSDK();
    QCoro::Task<> getPendingOrder();

    // Cancels the event subscriptions first, then stops delivery.
    void close() override;

private:
    QCoro::Task<> _checkCreateOrderRequest();
    void _handleCreateOrderRequest(const CreateOrderRequest &request);

    Dependencies m_deps;
};

} // namespace corvela
