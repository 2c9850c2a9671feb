// Every decoder against a corpus of broken answers made from one good answer each: every key
// removed, set to null and set to a value of another kind, and the text cut short. A decoder
// must fail with a JsonReadError naming the broken key unless that key may be absent (or, for
// the few lenient keys, of another kind); nothing else may escape and nothing may crash.

#include "data/models/auto_complete_model.h"
#include "data/models/create_order_response_model.h"
#include "data/models/driver_info_book_now_model.h"
#include "data/models/estimated_fee_data_model.h"
#include "data/models/eta_model.h"
#include "data/models/near_by_driver_model.h"
#include "data/models/order_detail_model.h"
#include "data/models/payment_method_data_model.h"
#include "data/models/place_detail_model.h"
#include "data/models/promo_code_model.h"
#include "data/models/route_stop_model.h"
#include "data/models/save_place_model.h"
#include "data/models/service_model.h"

#include "support/json_text.h"

#include <QTest>

#include <functional>

using namespace corvela;
using corvela::test::j;

namespace {

using Decoder = std::function<void(const JsonReader &)>;

// Wraps a model's fromJson in one common type so that different models fit in the same table
// column. The decoded model is thrown away: only whether the call throws, and what, matters.
template<typename Model> Decoder decoder()
{
    return [](const JsonReader &r) { Model::fromJson(r); };
}

// One broken answer: the complete good answer with a single change. The path is written as the
// decoders write it in their messages, for example requests[0].price, because corpus() compares
// the two.
struct Mutation
{
    QString path;
    QString kind; // "removed", "null" or "other kind"
    Json root;
};

// The result is never of the kind that came in: a text becomes 7, a number "7", a boolean "yes",
// an object an empty list, and a list or null an empty object. The "7" also shows whether a
// decoder quietly converts digits in a text.
Json otherKind(const Json &value)
{
    if (value.is_string())
        return 7;
    if (value.is_number())
        return "7";
    if (value.is_boolean())
        return "yes";
    if (value.is_object())
        return Json::array();
    return Json::object();
}

// Walks the good answer; `at` is the value at `path` inside `root`.
void collect(const Json &root, const Json::json_pointer &pointer, const QString &path, QList<Mutation> &out)
{
    // Only copies of root are edited, so this reference stays valid during the whole walk.
    const Json &at = root.at(pointer);
    // p says which value the edit receives: the parent object when a key is removed, the value
    // itself when it is replaced.
    auto add = [&](const Json::json_pointer &p, const QString &name, const QString &kind,
                   const std::function<void(Json &)> &edit) {
        Json copy = root;
        edit(copy.at(p));
        out.append({name, kind, std::move(copy)});
    };
    if (at.is_object()) {
        // Each key gives three mutations and is then entered itself. kGeometry yields eight in
        // all: three for type, three for coordinates and two for coordinates[0].
        for (auto it = at.begin(); it != at.end(); ++it) {
            const auto child = pointer / it.key();
            // The dot is left out at the top level, so a key there has its bare name as path.
            const QString name =
                (path.isEmpty() ? QString() : path + QLatin1Char('.')) + QString::fromStdString(it.key());
            const std::string key = it.key();
            // Erasing happens in the copy, so the iterator over the good answer is not disturbed.
            add(pointer, name, QStringLiteral("removed"), [key](Json &parent) { parent.erase(key); });
            add(child, name, QStringLiteral("null"), [](Json &v) { v = nullptr; });
            add(child, name, QStringLiteral("other kind"), [](Json &v) { v = otherKind(v); });
            collect(root, child, name, out);
        }
    } else if (at.is_array() && !at.empty()) {
        // Only the first element of a list is broken, and it is never removed. The std::size_t
        // makes the step an array index and not an object key.
        const auto child = pointer / std::size_t(0);
        const QString name = path + QStringLiteral("[0]");
        add(child, name, QStringLiteral("null"), [](Json &v) { v = nullptr; });
        add(child, name, QStringLiteral("other kind"), [](Json &v) { v = otherKind(v); });
        collect(root, child, name, out);
    }
}

const char *kEntrance = "{'name':'North gate','short_name':'N','coordinate':[10.5,106.5]}";
const char *kGeometry = "{'type':'Point','coordinates':[106.5,10.5]}";

QByteArray properties()
{
    return j("{'place_id':'p1','source':'geo','name':'Market, "
             "Street','sessiontoken':'t','distance':1.5,'entrances':[") +
           j(kEntrance) + "]}";
}
// Nests the two samples above it, so paths here reach down to properties.entrances[0].name.
QByteArray feature()
{
    return j("{'type':'Feature','geometry':") + j(kGeometry) + ",\"properties\":" + properties() + "}";
}
// Numbers appear both whole and with a fraction, and corpus() first requires this answer to be
// read as it stands.
QByteArray fee()
{
    return j(
        "{'currency':'VND','total_pay':1.5,'polylines':'p','total_balance':2,'is_child_account':false,'discount':0,"
        "'total_fee':3,'subtotal_price':4,'total_price':5.5,'promo_error_message':'m','distance':6,'is_postpaid':"
        "true}");
}
// Optional keys are written out too. collect() can only break what the good answer contains, so a
// key left out here would never be tested.
QByteArray service()
{
    return j(
        "{'_id':'car','name':'Car','description_vi_vn':'d','description_en_us':'d','icon_url':'i',"
        "'vehicle_info':{'number_of_seats':4,'name_vi_vn':'n','name_en_us':'n','color_vi_vn':'c','color_en_us':'c'},"
        "'delivery_type':'RIDE','default_vehicles':['sedan'],'currency':'VND',"
        "'requests':[{'_id':'r','name_vi_vn':'n','name_en_us':'n','icon_url':'i','type':'BOOLEAN','service_id':'car',"
        "'description_vi_vn':'d','description_en_us':'d','price':1,'description_url':'u'}]}");
}

// The prefix must bring its own dot: "properties." and "place_id" give "properties.place_id".
QStringList prefixed(const QString &prefix, const QStringList &paths)
{
    QStringList out;
    for (const auto &p : paths)
        out.append(prefix + p);
    return out;
}

// Paths are relative to the properties object. The keys source and name are not listed, so an
// answer without them must be refused.
const QStringList kPropertiesOptional{"place_id", "sessiontoken", "distance", "entrances"};
// Paths are matched exactly, so an optional parent does not cover its children and each one is
// listed. requests[0] is not in the list: the whole list may be missing, but a null in place of a
// request is an error. Its _id is not listed either.
const QStringList kServiceOptional{"description_vi_vn",
                                   "description_en_us",
                                   "vehicle_info",
                                   "vehicle_info.number_of_seats",
                                   "vehicle_info.name_vi_vn",
                                   "vehicle_info.name_en_us",
                                   "vehicle_info.color_vi_vn",
                                   "vehicle_info.color_en_us",
                                   "delivery_type",
                                   "default_vehicles",
                                   "requests",
                                   "currency",
                                   "requests[0].name_vi_vn",
                                   "requests[0].name_en_us",
                                   "requests[0].icon_url",
                                   "requests[0].type",
                                   "requests[0].service_id",
                                   "requests[0].description_vi_vn",
                                   "requests[0].description_en_us",
                                   "requests[0].price",
                                   "requests[0].description_url"};
// The keys left out, namely currency, polylines, discount, subtotal_price and total_price, are
// required once a fee is given.
const QStringList kFeeOptional{"total_pay",           "total_balance", "is_child_account", "total_fee",
                               "promo_error_message", "distance",      "is_postpaid"};

} // namespace

// QTest needs a metatype to keep a Decoder in a table column. The macro specialises a template of
// the global namespace, so it must stand outside the anonymous one.
Q_DECLARE_METATYPE(Decoder)

class DecoderCorpusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void corpus_data()
    {
        // Both lists are checked in both directions. A listed path that gets refused fails the row
        // just as an unlisted one that gets accepted, so a change in what a decoder tolerates has
        // to be repeated here.
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QStringList>("optional"); // may be absent or null
        QTest::addColumn<QStringList>("lenient");  // may be of another kind

        QTest::newRow("entrance") << decoder<EntranceModel>() << j(kEntrance) << QStringList{} << QStringList{};
        // The first coordinate may be the text "7" but not null, which is why it appears as
        // lenient and not as optional.
        QTest::newRow("geometry") << decoder<GeometryModel>() << j(kGeometry) << QStringList{}
                                  << QStringList{"coordinates[0]"};
        // An empty object in place of the entrance list is tolerated, yet a broken entrance inside
        // a proper list is refused.
        QTest::newRow("properties") << decoder<AutoCompletePropertiesModel>() << properties() << kPropertiesOptional
                                    << QStringList{"entrances"};
        // The geometry may be missing altogether, but when it is there its type and coordinates
        // are required.
        QTest::newRow("feature") << decoder<FeatureModel>() << feature()
                                 << (QStringList{"geometry"} + prefixed("properties.", kPropertiesOptional))
                                 << QStringList{"geometry.coordinates[0]", "properties.entrances"};
        // The feature list itself is required, while the source list may be missing; a null inside
        // that source list is still refused.
        QTest::newRow("autocomplete") << decoder<AutoCompleteModel>()
                                      << ("{\"source_list\":[\"geo\"],\"features\":[" + feature() + "]}")
                                      << (QStringList{"source_list", "features[0].geometry"} +
                                          prefixed("features[0].properties.", kPropertiesOptional))
                                      << QStringList{"features[0].geometry.coordinates[0]",
                                                     "features[0].properties.entrances"};
        QTest::newRow("saved place")
            << decoder<SavePlaceModel>()
            << (j("{'address':'a','address_detail':'d','code':'c','contact_name':'n','contact_number':'p',"
                  "'count':1,'created_at':1.5,'type':'home','name':'Home','sort':1,'updated_at':2.5,"
                  "'user_id':'u','location':") +
                j(kGeometry) + "}")
            << QStringList{} << QStringList{"location.coordinates[0]"};
        // The leaves lat and lng may be missing, but the geometry and location objects around them
        // may not.
        QTest::newRow("place detail")
            << decoder<PlaceDetailModel>()
            << j("{'name':'n','formatted_address':'a','geometry':{'location':{'lat':1.5,'lng':2.5}},"
                 "'types':['x']}")
            << QStringList{"name", "formatted_address", "geometry.location.lat", "geometry.location.lng", "types"}
            << QStringList{};
        // The spelling of modile has to match the key the decoder reads. If it did not, the
        // decoder would ignore the key, and its value of another kind would be accepted although
        // the path is not lenient.
        QTest::newRow("route stop")
            << decoder<RouteStopModel>()
            << j("{'address':'a','short_address':'s','lat':1.5,'lng':2.5,'modile':'m','name':'n','remarks':'r'}")
            << QStringList{"modile", "name", "remarks"} << QStringList{};
        QTest::newRow("service") << decoder<ServiceModel>() << service() << kServiceOptional << QStringList{"requests"};
        // Either of data and error may be missing, but data.currency, for one, is required when
        // data is present.
        QTest::newRow("estimate entry") << decoder<EstimatedFeeDataModel>()
                                        << ("{\"service_id\":\"car\",\"data\":" + fee() +
                                            ",\"error\":{\"title\":\"t\",\"description\":\"d\",\"code\":\"c\"}}")
                                        << (QStringList{"data", "error", "error.title", "error.description",
                                                        "error.code"} +
                                            prefixed("data.", kFeeOptional))
                                        << QStringList{};
        QTest::newRow("nearby driver") << decoder<NearByDriverModel>() << j("{'_id':'d','lat':1,'lng':2.5}")
                                       << QStringList{} << QStringList{};
        QTest::newRow("eta") << decoder<EtaModel>() << j("{'eta':3}") << QStringList{} << QStringList{};
        // Within a method the keys code, is_default, icon_url and enable are required. So is the
        // outer data list, since its path is not listed.
        QTest::newRow("payment methods")
            << decoder<PaymentMethodDataModel>()
            << j("{'data':[{'name_vi_vn':'a','name_en_us':'b','code':'CASH','is_default':true,'description_vi_vn':'c',"
                 "'description_en_us':'d','icon_url':'i','enable':true,'short_name_vi_vn':'e','short_name_en_us':'f',"
                 "'method_id':'m','method_type':'card','extra_data':{'card_type':'V','card_number':'1234','is_linked':"
                 "true,"
                 "'ref_id':'r'},'status':'ok'}]}")
            << prefixed("data[0].",
                        {"name_vi_vn", "name_en_us", "description_vi_vn", "description_en_us", "short_name_vi_vn",
                         "short_name_en_us", "method_id", "method_type", "extra_data", "extra_data.card_type",
                         "extra_data.card_number", "extra_data.is_linked", "extra_data.ref_id", "status"})
            << QStringList{};
        QTest::newRow("promo code")
            << decoder<PromoCodeModel>()
            << j("{'_id':'P','content_en_us':'a','content_vi_vn':'b','description':'c','end_time':2,"
                 "'image_url':'i','is_html_content':false,'remaining_use':1,'valid':true,'count':1,"
                 "'estimated_discount':1,'start_time':1,'type':'t','value':1,'description_vi_vn':'d',"
                 "'max_use':1,'max_use_per_user':1}")
            << QStringList{"description", "valid", "description_vi_vn", "max_use", "max_use_per_user"} << QStringList{};
        // With both ids present either may go; "_id" wins, so the kind of "order_id" is not looked at.
        QTest::newRow("order")
            << decoder<OrderModel>()
            << ("{\"_id\":\"o\",\"order_id\":\"o\",\"service_id\":\"s\",\"status\":\"PAYING\",\"service\":" +
                service() + "}")
            << (QStringList{"_id", "order_id", "service"} + prefixed("service.", kServiceOptional))
            << QStringList{"order_id", "service.requests"};
        QTest::newRow("order detail")
            << decoder<OrderDetailModel>()
            << j("{'payment_method':'CASH','path':[{'address':'a','short_address':'s','lat':1.5,"
                 "'lng':2.5,'modile':'m','name':'n','remarks':'r'}]}")
            << QStringList{"payment_method", "path[0].modile", "path[0].name", "path[0].remarks"} << QStringList{};
        // Unlike the row before last there is only one id here, so removing it leaves the order
        // without any. That is the case for which corpus() also accepts the message about an order
        // id.
        QTest::newRow("created order") << decoder<CreateOrderResponseModel>()
                                       << j("{'order':{'_id':'o','service_id':'s','status':'PAYING'}}") << QStringList{}
                                       << QStringList{};
        // Every key may be missing, yet none may be of another kind: optional does not imply
        // lenient.
        QTest::newRow("book-now driver") << decoder<DriverInfoBookNowModel>()
                                         << j("{'driver_avatar':'a','driver_namne':'n','driver_plate_number':'p',"
                                              "'driver_rating':4.5,'id':'d','driver_vehicle_model':'m'}")
                                         << QStringList{"driver_avatar", "driver_namne", "driver_plate_number",
                                                        "driver_rating", "id",           "driver_vehicle_model"}
                                         << QStringList{};
    }

    void corpus()
    {
        QFETCH(Decoder, decode);
        QFETCH(QByteArray, good);
        QFETCH(QStringList, optional);
        QFETCH(QStringList, lenient);

        const Json root = parseJson(good);
        // An exception thrown here is not caught, so a sample that no longer reads fails the row
        // before any mutation is tried.
        decode(JsonReader(root)); // the good answer reads

        QList<Mutation> mutations;
        collect(root, Json::json_pointer(), QString(), mutations);
        // Guards against a walk that finds nothing, in which case the loop below would pass
        // without testing anything.
        QVERIFY(!mutations.isEmpty());
        for (const Mutation &m : std::as_const(mutations)) {
            // The kind of change selects the list. In the geometry row, coordinates[0] as "7" is
            // looked up in lenient and must be read; coordinates[0] as null is looked up in
            // optional, is not found and must be refused.
            const bool tolerated =
                m.kind == QLatin1String("other kind") ? lenient.contains(m.path) : optional.contains(m.path);
            const QString what = m.path + QStringLiteral(" ") + m.kind;
            try {
                decode(JsonReader(m.root));
                if (!tolerated)
                    QFAIL(qPrintable(what + QStringLiteral(" was accepted")));
            } catch (const JsonReadError &e) {
                const QString message = QString::fromUtf8(e.what());
                // A refusal is also wrong where the change should have been tolerated.
                if (tolerated)
                    QFAIL(qPrintable(what + QStringLiteral(" was refused: ") + message));
                // The message names the broken key, or for an order left without any id, the order.
                const bool orderId =
                    m.path.endsWith(QLatin1String("_id")) && message.contains(QLatin1String("expected an order id"));
                // The colon belongs to the comparison: without it a message about name_vi_vn would
                // pass for the path name.
                if (!message.startsWith(m.path + QLatin1Char(':')) && !orderId)
                    QFAIL(qPrintable(what + QStringLiteral(" gave: ") + message));
            } catch (const std::exception &e) {
                // Reached only by exceptions that the handler above did not take, such as one from
                // the JSON library that passed through a decoder unconverted.
                QFAIL(qPrintable(what + QStringLiteral(" threw another exception: ") + QString::fromUtf8(e.what())));
            }
        }

        // Cut short anywhere, the text is refused as JSON.
        for (qsizetype length = 0; length < good.size(); length += qMax<qsizetype>(1, good.size() / 40)) {
            try {
                // Parsing and decoding stand in the same try block, so a refusal by either one
                // counts.
                const Json cut = parseJson(good.left(length));
                decode(JsonReader(cut));
                QFAIL(qPrintable(QStringLiteral("a text cut at %1 was accepted").arg(length)));
            } catch (const JsonReadError &) {
            }
        }

        // The answer is not an object at all.
        for (const char *other : {"[]", "null", "\"text\"", "5"})
            QVERIFY_THROWS_EXCEPTION(JsonReadError, decode(JsonReader(parseJson(QByteArray(other)))));
    }

    // Hostile texts: fail cleanly (or read), never crash.
    void hostileTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The bytes ff and fe cannot occur in UTF-8. The rest is a complete route stop, so nothing
        // else gives a reason to refuse it.
        QTest::newRow("invalid UTF-8") << QByteArray(
            "{\"address\":\"\xff\xfe\",\"short_address\":\"s\",\"lat\":1.5,\"lng\":2.5}");
        // 1e400 lies above the largest double, about 1.8e308. It must be refused and not turned
        // into infinity.
        QTest::newRow("overflowing float")
            << QByteArray("{\"address\":\"a\",\"short_address\":\"s\",\"lat\":1e400,\"lng\":2.5}");
        // The brackets are balanced, so the text is well-formed JSON and only its depth is
        // unusual. Name must be a text in any case, so a refusal is due even if the parser copes
        // with the depth.
        QTest::newRow("deep nesting")
            << (QByteArray("{\"address\":\"a\",\"short_address\":\"s\",\"lat\":1.5,\"lng\":2.5,\"name\":") +
                QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
        // The key is "address" followed by a NUL, which is not the key address. A comparison that
        // stops at the NUL would confuse the two.
        QTest::newRow("nul in key") << QByteArray("{\"address\\u0000\":\"a\"}");
    }
    void hostileTexts()
    {
        QFETCH(QByteArray, text);
        // Parsing and decoding run together inside readJson. Each row has to end in a
        // JsonReadError; a result or an exception of another type fails it.
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 readJson(text, [](const JsonReader &r) { return RouteStopModel::fromJson(r); }));
    }
};

QTEST_GUILESS_MAIN(DecoderCorpusTest)
#include "test_decoder_corpus.moc"
