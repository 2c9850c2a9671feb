// Every record decoder of the back ends' answers, as the typed clients read them: the first byte
// picks the decoder, the rest is the answer's body. A body that is not what the decoder wants
// must end in a JsonReadError; anything else escaping, or a crash, is a fault.

#include "data/datasources/remote/answer_reading.h"
#include "data/models/auto_complete_model.h"
#include "data/models/create_order_response_model.h"
#include "data/models/driver_info_book_now_model.h"
#include "data/models/estimated_fee_data_model.h"
#include "data/models/eta_model.h"
#include "data/models/geo_reverse_model.h"
#include "data/models/http_error_model.h"
#include "data/models/model_list.h"
#include "data/models/near_by_driver_model.h"
#include "data/models/near_by_model.h"
#include "data/models/order_detail_model.h"
#include "data/models/order_model.h"
#include "data/models/payment_method_data_model.h"
#include "data/models/place_detail_model.h"
#include "data/models/promo_code_model.h"
#include "data/models/save_place_model.h"
#include "data/models/service_model.h"

#include <functional>

using namespace corvela;

namespace {

template<typename Model> std::function<void(const HttpResponse &)> record()
{
    return [](const HttpResponse &response) {
        readAnswer(response, [](const JsonReader &json) -> typename Model::Entity {
            json.requireObject();
            return Model::fromJson(json);
        });
    };
}

template<typename Model> std::function<void(const HttpResponse &)> list()
{
    return [](const HttpResponse &response) {
        readAnswer(response, [](const JsonReader &json) { return entityList<Model>(json); });
    };
}

template<typename Model> std::function<void(const HttpResponse &)> whole()
{
    return [](const HttpResponse &response) { readAnswer(response, &Model::fromJson); };
}

// Picked by the first byte of an input (its low seven bits).
const std::function<void(const HttpResponse &)> decoders[] = {
    list<ServiceModel>(),               // 0 services
    whole<PaymentMethodDataModel>(),    // 1 payment methods
    list<EstimatedFeeDataModel>(),      // 2 estimate
    list<OrderModel>(),                 // 3 orders
    record<OrderDetailModel>(),         // 4 order detail
    list<PromoCodeModel>(),             // 5 promo code page
    record<PromoCodeModel>(),           // 6 one promo code
    list<NearByDriverModel>(),          // 7 nearby drivers
    record<DriverInfoBookNowModel>(),   // 8 driver by code
    list<SavePlaceModel>(),             // 9 saved places
    record<SavePlaceModel>(),           // 10 saved place added
    record<AutoCompleteModel>(),        // 11 autocomplete
    record<PlaceDetailModel>(),         // 12 place detail
    whole<GeoReverseModel>(),           // 13 reverse geocoding
    whole<NearByModel>(),               // 14 nearby places
    record<EtaModel>(),                 // 15 arrival time
    record<CreateOrderResponseModel>(), // 16 order created
    whole<HttpErrorModel>(),            // 17 error body
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    HttpResponse response;
    response.status = 200;
    response.body = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 0x80) // with a content type that is not JSON, for the error's wording
        response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    try {
        decoders[(data[0] & 0x7f) % std::size(decoders)](response);
    } catch (const JsonReadError &) {
    }
    return 0;
}
