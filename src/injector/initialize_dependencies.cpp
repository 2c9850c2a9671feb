/*
 * Fills the global registry with everything the module is built from, in layers: shared services
 * as single objects, then factories for repositories, use cases and cubits. A factory does not
 * hold its dependencies; it looks them up in the registry when it runs, so asking for a cubit
 * builds its use cases and their repositories down to the shared services. State that must outlive
 * one object therefore belongs in the singletons. Since lookups happen late, registration order
 * among factories is free, but nothing may be requested before initializeDependencies has
 * registered what it needs.
 */
#include "injector/initialize_dependencies.h"

#include "config/app_config.h"
#include "config/settings.h"
#include "core/event_bus/event_bus.h"
#include "core/platform/fixed_contacts_service.h"
#include "core/platform/positioning_location_service.h"
#include "data/datasources/local/app_database.h"
#include "data/datasources/local/shared_preferences_wrapper.h"
#include "data/datasources/remote/api_service.h"
#include "data/datasources/remote/geo_api_service.h"
#include "data/datasources/remote/http_client.h"
#include "data/repositories/location_repository_impl.h"
#include "data/repositories/order_repository_impl.h"
#include "data/repositories/payment_repository_impl.h"
#include "data/repositories/promo_code_repository_impl.h"
#include "data/repositories/special_request_repository_impl.h"
#include "domain/usecases/add_save_place_use_case.h"
#include "domain/usecases/create_order_use_case.h"
#include "domain/usecases/delete_pending_orders_use_case.h"
#include "domain/usecases/estimate_fee_use_case.h"
#include "domain/usecases/estimate_services_fee_use_case.h"
#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_driver_info_book_now_use_case.h"
#include "domain/usecases/get_eta_use_case.h"
#include "domain/usecases/get_geo_location_use_case.h"
#include "domain/usecases/get_local_route_stops_use_case.h"
#include "domain/usecases/get_near_by_locations_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_order_detail_use_case.h"
#include "domain/usecases/get_order_payment_method_use_case.h"
#include "domain/usecases/get_pending_order_use_case.h"
#include "domain/usecases/get_place_detail_use_case.h"
#include "domain/usecases/get_promo_code_list_use_case.h"
#include "domain/usecases/get_promo_code_use_case.h"
#include "domain/usecases/get_save_places_use_case.h"
#include "domain/usecases/get_service_list_use_case.h"
#include "domain/usecases/get_special_request_tooltip_seen_use_case.h"
#include "domain/usecases/increase_special_request_tooltip_seen_use_case.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "domain/usecases/save_last_use_payment_use_case.h"
#include "domain/usecases/save_pending_order_use_case.h"
#include "domain/usecases/save_route_stop_use_case.h"
#include "injector/injector.h"
#include "platform_channel/platform_channel_host_location.h"
#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/blocs/add_save_place/add_save_place_cubit.h"
#include "presentation/blocs/booking/booking_cubit.h"
#include "presentation/blocs/home/home_cubit.h"
#include "presentation/blocs/list_save_place/list_save_place_cubit.h"
#include "presentation/blocs/pick_address/pick_address_cubit.h"
#include "presentation/blocs/promo_code/promo_code_cubit.h"

namespace corvela {

namespace {

// A factory of `T` built from the registry's current `Deps...`, looked up at each call.
template<typename T, typename Impl = T, typename... Deps> void registerFactoryOf(Injector &registry)
{
    // The lambda captures nothing and reads the global injector(), not `registry`, so both must be
    // the same object. The constructor of Impl receives the Deps in the order written; a wrong
    // order fails to compile unless the types convert. With T = OrderRepository, Impl =
    // OrderRepositoryImpl and three Deps, this becomes
    // make_shared<OrderRepositoryImpl>(ApiServices, AppConfig, AppDatabase). A type that was never
    // registered is not noticed here, only when the factory runs.
    registry.registerFactory<T>([] { return std::make_shared<Impl>(injector().get<Deps>()...); });
}

// Creates the long-lived objects at once, unlike the factories below. `config` and its envConfig
// must be set, since the gateway address is read through both.
void registerServices(Injector &registry, std::shared_ptr<AppConfig> config, std::shared_ptr<AppDatabase> database)
{
    const Settings &settings = Settings::current();
    registry.registerSingleton<AppConfig>(config);
    // One client serves both API services, so they share its options, which are taken from the
    // settings at this moment.
    auto client = std::make_shared<HttpClient>(config, HttpClientOptions::fromSettings(settings));
    registry.registerSingleton<HttpClient>(client);
    registry.registerSingleton<SharedPreferencesWrapper>(std::make_shared<SharedPreferencesWrapper>());
    registry.registerSingleton<ApiServices>(std::make_shared<ApiServices>(client, config));
    // An empty key in the settings is passed on as absent, so GeoApiService gets either no key or
    // a non-empty one.
    const std::optional<QString> geocodingKey =
        settings.geocodingKey.isEmpty() ? std::nullopt : std::optional<QString>(settings.geocodingKey);
    registry.registerSingleton<GeoApiService>(
        std::make_shared<GeoApiService>(client, config->envConfig->gatewayBaseUrl, geocodingKey));
    // Last use of the parameter: the registry takes over this reference to the database.
    registry.registerSingleton<AppDatabase>(std::move(database));
}

// Each repository is registered under its interface, so use cases depend on no implementation.
// Separate instances still see the same data because they are given the same singletons: the
// payment code saved through one PaymentRepository can be read through another, as both use one
// SharedPreferencesWrapper.
void registerRepositories(Injector &registry)
{
    registerFactoryOf<PaymentRepository, PaymentRepositoryImpl, ApiServices, SharedPreferencesWrapper>(registry);
    registerFactoryOf<OrderRepository, OrderRepositoryImpl, ApiServices, AppConfig, AppDatabase>(registry);
    // Written out because the places key is a plain setting, not a registered type that
    // registerFactoryOf could look up. It is read whenever a repository is built, whereas the
    // geocoding key is read once at start-up.
    registry.registerFactory<LocationRepository>([] {
        return std::make_shared<LocationRepositoryImpl>(injector().get<GeoApiService>(), injector().get<ApiServices>(),
                                                        injector().get<AppDatabase>(), Settings::current().placesKey);
    });
    registerFactoryOf<PromoCodeRepository, PromoCodeRepositoryImpl, ApiServices>(registry);
    registerFactoryOf<SpecialRequestRepository, SpecialRequestRepositoryImpl, SharedPreferencesWrapper>(registry);
}

void registerUseCases(Injector &registry)
{
    // The type is named twice because the second template argument is the implementation; without
    // the repetition LocationRepository would be taken for it.
    registerFactoryOf<GetGeoLocationUseCase, GetGeoLocationUseCase, LocationRepository>(registry);
    registerFactoryOf<GetOrderPaymentMethodUseCase, GetOrderPaymentMethodUseCase, PaymentRepository>(registry);
    registerFactoryOf<EstimateFeeUseCase, EstimateFeeUseCase, OrderRepository>(registry);
    registerFactoryOf<EstimateServicesFeeUseCase, EstimateServicesFeeUseCase, OrderRepository>(registry);
    registerFactoryOf<QueryAutoCompleteUsecase, QueryAutoCompleteUsecase, LocationRepository>(registry);
    registerFactoryOf<GetSavePlacesUseCase, GetSavePlacesUseCase, LocationRepository>(registry);
    registerFactoryOf<GetPlaceDetailUseCase, GetPlaceDetailUseCase, LocationRepository>(registry);
    registerFactoryOf<SaveRouteStopUseCase, SaveRouteStopUseCase, LocationRepository>(registry);
    registerFactoryOf<GetLocalRouteStopsUseCase, GetLocalRouteStopsUseCase, LocationRepository>(registry);
    registerFactoryOf<GetPromoCodeListUseCase, GetPromoCodeListUseCase, PromoCodeRepository>(registry);
    registerFactoryOf<GetPromoCodeUseCase, GetPromoCodeUseCase, PromoCodeRepository>(registry);
    registerFactoryOf<CreateOrderUseCase, CreateOrderUseCase, OrderRepository>(registry);
    registerFactoryOf<AddSavePlaceUseCase, AddSavePlaceUseCase, LocationRepository>(registry);
    registerFactoryOf<GetServiceListUseCase, GetServiceListUseCase, OrderRepository>(registry);
    registerFactoryOf<GetEtaUseCase, GetEtaUseCase, OrderRepository>(registry);
    registerFactoryOf<GetNearByLocationsUseCase, GetNearByLocationsUseCase, LocationRepository>(registry);
    registerFactoryOf<GetOrderDetailUseCase, GetOrderDetailUseCase, OrderRepository>(registry);
    // The host location feeds the 300 m check; leaving it out would not match the two-argument
    // constructor.
    registerFactoryOf<GetPendingOrderUseCase, GetPendingOrderUseCase, OrderRepository, HostLocation>(registry);
    registerFactoryOf<SavePendingOrderUseCase, SavePendingOrderUseCase, OrderRepository>(registry);
    registerFactoryOf<DeletePendingOrdersUseCase, DeletePendingOrdersUseCase, OrderRepository>(registry);
    registerFactoryOf<GetOnGoingOrdersUseCase, GetOnGoingOrdersUseCase, OrderRepository>(registry);
    registerFactoryOf<SaveLastUsePaymentUseCase, SaveLastUsePaymentUseCase, PaymentRepository>(registry);
    registerFactoryOf<GetDriverInfoBookNowUseCase, GetDriverInfoBookNowUseCase, OrderRepository>(registry);
    registerFactoryOf<GetSpecialRequestTooltipSeenUseCase, GetSpecialRequestTooltipSeenUseCase,
                      SpecialRequestRepository>(registry);
    registerFactoryOf<IncreaseSpecialRequestTooltipSeenUseCase, IncreaseSpecialRequestTooltipSeenUseCase,
                      SpecialRequestRepository>(registry);
    // The one use case here built on another use case: its address lookup arrives as a ready
    // GetGeoLocationUseCase, with a repository of its own.
    registerFactoryOf<GetCurrentLocationUserCase, GetCurrentLocationUserCase, GetGeoLocationUseCase, LocationService,
                      HostLocation>(registry);
}

void registerHomeAndAddressCubits(Injector &registry)
{
    registry.registerFactory<HomeCubit>([] {
        // Dependencies are set by field name, so their order is free, but a forgotten line still
        // compiles. A field added to HomeCubit::Dependencies needs its line here.
        HomeCubit::Dependencies d;
        d.getSavePlaces = injector().get<GetSavePlacesUseCase>();
        d.getLocalRouteStops = injector().get<GetLocalRouteStopsUseCase>();
        d.getPendingOrder = injector().get<GetPendingOrderUseCase>();
        d.getOnGoingOrders = injector().get<GetOnGoingOrdersUseCase>();
        d.appConfig = injector().get<AppConfig>();
        d.getCurrentLocation = injector().get<GetCurrentLocationUserCase>();
        d.eventBus = injector().get<EventBus>();
        return std::make_shared<HomeCubit>(std::move(d));
    });
    // Seven arguments in the order of the cubit's constructor; a new constructor parameter must be
    // added at the same position.
    registerFactoryOf<AddLocationCubit, AddLocationCubit, QueryAutoCompleteUsecase, GetSavePlacesUseCase,
                      GetPlaceDetailUseCase, SaveRouteStopUseCase, GetLocalRouteStopsUseCase, GetServiceListUseCase,
                      GetCurrentLocationUserCase>(registry);
}

void registerSavePlaceAndPickCubits(Injector &registry)
{
    registerFactoryOf<AddSavePlaceCubit, AddSavePlaceCubit, AddSavePlaceUseCase>(registry);
    registerFactoryOf<ListSavePlaceCubit, ListSavePlaceCubit, GetSavePlacesUseCase>(registry);
    registerFactoryOf<PickAddressCubit, PickAddressCubit, GetNearByLocationsUseCase, GetGeoLocationUseCase>(registry);
}

void registerBookingCubits(Injector &registry)
{
    registry.registerFactory<BookingCubit>([] {
        // Filled by name like HomeCubit's. Use cases that both cubits need, such as
        // GetOnGoingOrdersUseCase, are looked up separately for each.
        BookingCubit::Dependencies d;
        d.getServiceList = injector().get<GetServiceListUseCase>();
        d.getOrderPaymentMethod = injector().get<GetOrderPaymentMethodUseCase>();
        d.estimateFee = injector().get<EstimateFeeUseCase>();
        d.estimateServicesFee = injector().get<EstimateServicesFeeUseCase>();
        d.createOrder = injector().get<CreateOrderUseCase>();
        d.getEta = injector().get<GetEtaUseCase>();
        d.appConfig = injector().get<AppConfig>();
        d.getOrderDetail = injector().get<GetOrderDetailUseCase>();
        d.savePendingOrder = injector().get<SavePendingOrderUseCase>();
        d.deletePendingOrders = injector().get<DeletePendingOrdersUseCase>();
        d.getOnGoingOrders = injector().get<GetOnGoingOrdersUseCase>();
        d.saveLastUsePayment = injector().get<SaveLastUsePaymentUseCase>();
        d.getDriverInfoBookNow = injector().get<GetDriverInfoBookNowUseCase>();
        d.increaseSpecialRequestTooltipSeen = injector().get<IncreaseSpecialRequestTooltipSeenUseCase>();
        d.getSpecialRequestTooltipSeen = injector().get<GetSpecialRequestTooltipSeenUseCase>();
        // The same bus object that HomeCubit receives, so the two can exchange events without
        // knowing each other.
        d.eventBus = injector().get<EventBus>();
        return std::make_shared<BookingCubit>(std::move(d));
    });
    // Gets its own EstimateFeeUseCase instead of reaching into BookingCubit for one.
    registerFactoryOf<PromoCodeCubit, PromoCodeCubit, GetPromoCodeListUseCase, EstimateFeeUseCase, GetPromoCodeUseCase>(
        registry);
}

} // namespace

// Run this before the first lookup of a cubit or use case. Services the host wants to supply
// itself must already be registered by then, because the checks below are made once.
void initializeDependencies(std::shared_ptr<AppConfig> config, std::shared_ptr<AppDatabase> database)
{
    Injector &registry = injector();
    // The device's location facility: one embedding the module (the development host, tests)
    // may have registered its own before start-up; otherwise the platform's.
    if (!registry.isRegistered<LocationService>())
        registry.registerSingleton<LocationService>(std::make_shared<PositioningLocationService>());
    // The phone's contacts likewise; a host that provides none leaves an empty address book.
    if (!registry.isRegistered<ContactsService>())
        registry.registerSingleton<ContactsService>(std::make_shared<FixedContactsService>());

    // Where the host says the user is, for the use cases.
    registry.registerSingleton<HostLocation>(std::make_shared<PlatformChannelHostLocation>());
    // Both pointers are moved away here and are empty afterwards; later code in this function must
    // fetch them from the registry.
    registerServices(registry, std::move(config), std::move(database));
    registerRepositories(registry);
    registerUseCases(registry);
    // State holders are registered here, after the use cases they are built from.
    registerHomeAndAddressCubits(registry);
    registerBookingCubits(registry);
    registerSavePlaceAndPickCubits(registry);
    // Registering the bus last is enough because the cubit factories look it up only when run; a
    // cubit requested earlier in this function would not find it.
    registry.registerSingleton<EventBus>(std::make_shared<EventBus>());
}

} // namespace corvela
