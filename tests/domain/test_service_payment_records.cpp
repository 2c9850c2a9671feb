// Services, fees, payment methods and promo codes: strict number typing, localisation at call
// time versus reading time, the payment method rules and its fourteen-key form.

#include "config/language.h"
#include "data/models/estimated_fee_data_model.h"
#include "data/models/model_list.h"
#include "data/models/near_by_driver_model.h"
#include "data/models/payment_method_data_model.h"
#include "data/models/promo_code_model.h"
#include "data/models/service_model.h"

#include "support/json_text.h"

#include <QTest>

using namespace corvela;
using corvela::test::j;

namespace {

// Works on parsed JSON, so the tests can alter single members before the reading. An empty result
// means the record was accepted; exceptions other than JsonReadError pass through.
template<typename Model> QString failureOf(const Json &json)
{
    try {
        Model::fromJson(JsonReader(json));
    } catch (const JsonReadError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// `base` with one member replaced ("key=<json>") or removed ("key").
Json changed(Json base, const QByteArray &change)
{
    // The base is a copy, so the caller's record stays as it was. The value is parsed as JSON, so
    // a text needs its own quotes: total_price="45000" sets a text, total_price=45000 a number. A
    // value must not contain '=', because only the first two parts are used.
    const auto parts = change.split('=');
    if (parts.size() == 1)
        base.erase(parts[0].toStdString());
    else
        base[parts[0].toStdString()] = Json::parse(parts[1].toStdString());
    return base;
}

// A record that reads without error, the starting point for changes of one key. It holds nulls
// where they are allowed and mixes integers with floats, so number typing is exercised even before
// a change.
Json feeJson()
{
    return parseJson(
        j("{'currency':'VND','total_pay':45000,'polylines':'abc','total_balance':null,'is_child_account':false,"
          "'discount':5000,'total_fee':50000.5,'subtotal_price':50000,'total_price':45000,"
          "'promo_error_message':null,'distance':3.2,'is_postpaid':null}"));
}

// A complete promo code in which description, description_vi_vn and max_use are null, so any row
// built on it also shows that those nulls are accepted.
Json promoJson()
{
    return parseJson(j(
        "{'_id':'SALE10','content_en_us':'Ten off','content_vi_vn':'Giam 10','description':null,'end_time':1700000000,"
        "'image_url':'http://img','is_html_content':true,'remaining_use':2,'valid':true,'count':1,"
        "'estimated_discount':10000,'start_time':1600000000,'type':'percent','value':10,"
        "'description_vi_vn':null,'max_use':null,'max_use_per_user':3}"));
}

// One request is of type BOOLEAN and one of type TEXT, which gives the filter something to leave
// out. The second has no descriptions, and default_vehicles is missing altogether.
Json serviceJson()
{
    return parseJson(
        j("{'_id':'bike','name':'Bike','icon_url':'http://icon','delivery_type':'RIDE',"
          "'vehicle_info':{'number_of_seats':2,'name_vi_vn':null},'currency':'VND',"
          "'requests':[{'_id':'r1','name_vi_vn':'Mu','name_en_us':'Helmet','type':'BOOLEAN','service_id':'bike',"
          "'description_vi_vn':'mo ta','description_en_us':null,'price':5000},"
          "{'_id':'r2','name_vi_vn':'Ghi chu','name_en_us':'Note','type':'TEXT'}]}"));
}

// The language is state shared by all tests in the process. Resetting it in a destructor also
// covers a failed QCOMPARE, which returns early; without it the next test could run in Vietnamese.
// It sets English and does not restore an earlier value.
struct LanguageGuard
{
    ~LanguageGuard() { setCurrentLanguage(Language::en); }
};

} // namespace

// The fixtures above are altered one key at a time and read through the models. A row with an
// empty failure expects acceptance; the others expect the exact message, including the path to the
// value.
class ServicePaymentRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Integer fields refuse 5000.0 and 5e3, float-only fields refuse integers, numbers take both;
    // a required key absent or null fails the record.
    void feeTyping_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("failure");
        // The fixture already has this distance, so the row stands for the unaltered record.
        QTest::newRow("as sent") << QByteArray("distance=3.2") << QString();
        QTest::newRow("discount 5000.0") << QByteArray("discount=5000.0") << "discount: expected integer, got float";
        // 5e4 equals 50000, but a number written with an exponent is parsed as a float.
        QTest::newRow("subtotal 5e4") << QByteArray("subtotal_price=5e4")
                                      << "subtotal_price: expected integer, got float";
        // The fixture has the integer 45000 here, so together with this row both number kinds are
        // shown to pass.
        QTest::newRow("total price float") << QByteArray("total_price=45000.5") << QString();
        QTest::newRow("total price text")
            << QByteArray("total_price=\"45000\"") << "total_price: expected number, got text";
        QTest::newRow("currency null") << QByteArray("currency=null") << "currency: expected text, got null";
        QTest::newRow("no polylines") << QByteArray("polylines") << "polylines: required key is absent";
        // Null is accepted for this key, as the fixture shows, but a value of another kind is not.
        QTest::newRow("postpaid text") << QByteArray("is_postpaid=\"no\"") << "is_postpaid: expected boolean, got text";
        // The number is too large for a 64-bit integer, so the parser stores it as a float. It is
        // therefore refused by kind and does not wrap round to a wrong amount.
        QTest::newRow("huge discount") << QByteArray("discount=123456789012345678901234567890")
                                       << "discount: expected integer, got float";
    }
    void feeTyping()
    {
        QFETCH(QByteArray, change);
        QTEST(failureOf<EstimatedFeeModel>(changed(feeJson(), change)), "failure");
    }

    // A broken estimate in one entry fails the whole answer; an entry may carry data and error.
    void estimateAnswer()
    {
        // The first entry has both data and an error, the second a null data and no error key, so
        // the four states are covered by one answer.
        Json answer = Json::array({Json{{"service_id", "car"}, {"data", feeJson()}, {"error", {{"title", "T"}}}},
                                   Json{{"service_id", "bike"}, {"data", nullptr}}});
        const auto entries = entityList<EstimatedFeeDataModel>(JsonReader(answer));
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries[0].data.has_value());
        QCOMPARE(entries[0].data->discount, 5000);
        QCOMPARE(entries[0].error, (HttpError{QStringLiteral("T"), std::nullopt}));
        // A null and a missing key both end up as an absent value.
        QVERIFY(!entries[1].data && !entries[1].error);

        // Only the second entry is damaged, so the index in the expected message proves that the
        // path counts list positions.
        answer[1]["data"] = changed(feeJson(), "discount=5000.0");
        try {
            // The list is read directly because failureOf covers a single model, not an answer
            // whose root is an array.
            entityList<EstimatedFeeDataModel>(JsonReader(answer));
            // Reached only if the reading did not throw; without it an accepted float would let
            // the test pass unnoticed.
            QFAIL("a float discount was accepted");
        } catch (const JsonReadError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("[1].data.discount: expected integer, got float"));
        }
    }

    void serviceReading()
    {
        const ServiceProvider bike = ServiceModel::fromJson(JsonReader(serviceJson()));
        QVERIFY(bike.isRideService());
        QCOMPARE(bike.vehicleInfo->numberOfSeats, 2);
        // A missing default_vehicles gives an empty list, unlike requests, which become absent
        // when they are not a list.
        QCOMPARE(bike.defaultVehicles, QStringList{});
        QCOMPARE(bike.requests->size(), 2);
        // Only r1 is of type BOOLEAN, so the TEXT request r2 drops out.
        const auto yesNo = bike.booleanRequests();
        QCOMPARE(yesNo->size(), 1);
        QCOMPARE(yesNo->first().id, QStringLiteral("r1"));

        const ServiceProvider textRequests =
            ServiceModel::fromJson(JsonReader(changed(serviceJson(), "requests=\"helmet\"")));
        QCOMPARE(textRequests.requests, std::nullopt);
        // The filter passes the absence on and does not turn it into an empty list.
        QCOMPARE(textRequests.booleanRequests(), std::nullopt);

        // The delivery type is compared with its case, so "ride" is read without error but is no
        // ride service.
        const ServiceProvider lowerCase =
            ServiceModel::fromJson(JsonReader(changed(serviceJson(), "delivery_type=\"ride\"")));
        QVERIFY(!lowerCase.isRideService());

        // A requests value that is no list is tolerated, but a list with a broken element fails
        // the whole service.
        QCOMPARE(failureOf<ServiceModel>(changed(serviceJson(), "requests=[{\"name_en_us\":\"x\"}]")),
                 QStringLiteral("requests[0]._id: required key is absent"));
        QCOMPARE(failureOf<ServiceModel>(changed(serviceJson(), "vehicle_info={\"number_of_seats\":4.0}")),
                 QStringLiteral("vehicle_info.number_of_seats: expected integer, got float"));
        QCOMPARE(failureOf<ServiceModel>(changed(serviceJson(), "default_vehicles=[\"car\",1]")),
                 QStringLiteral("default_vehicles[1]: expected text, got integer"));
    }

    // Special requests keep the language of their reading; LocalizeString follows every switch.
    void languageAtReadingVersusAtCall()
    {
        // Declared before the first switch, so that it covers each way out of the test.
        LanguageGuard guard;
        setCurrentLanguage(Language::en);
        const ServiceProvider english = ServiceModel::fromJson(JsonReader(serviceJson()));
        const SpecialRequest helmet = english.requests->at(0);
        QCOMPARE(helmet.name, QStringLiteral("Helmet"));
        QCOMPARE(helmet.description, QString());                  // English description is null
        QCOMPARE(english.requests->at(1).description, QString()); // both absent

        // The Vietnamese text comes first and the English one second.
        const LocalizeString label{QStringLiteral("Tien mat"), QStringLiteral("Cash")};
        QCOMPARE(label.localize(), QStringLiteral("Cash"));
        setCurrentLanguage(Language::vi);
        QCOMPARE(label.localize(), QStringLiteral("Tien mat"));
        // The request was read in English and keeps "Helmet" after the switch, while the label
        // above has already changed. Reading the same JSON again, as below, is what gives the
        // Vietnamese name.
        QCOMPARE(helmet.name, QStringLiteral("Helmet"));
        const ServiceProvider vietnamese = ServiceModel::fromJson(JsonReader(serviceJson()));
        QCOMPARE(vietnamese.requests->at(0).name, QStringLiteral("Mu"));
        QCOMPARE(vietnamese.requests->at(0).description, QStringLiteral("mo ta"));
        // The language is still Vietnamese here. A missing text gives an empty string, with no
        // fallback to the English "Cash".
        QCOMPARE((LocalizeString{std::nullopt, QStringLiteral("Cash")}.localize()), QString());
    }

    void specialRequestEnglishNameNull()
    {
        LanguageGuard guard;
        setCurrentLanguage(Language::en);
        const Json request = parseJson(j("{'_id':'r','name_vi_vn':'Mu','name_en_us':null}"));
        const SpecialRequestModel read = SpecialRequestModel::fromJson(JsonReader(request));
        // The null English name is not replaced by the Vietnamese "Mu".
        QCOMPARE(read.name, QString());
        // The empty name is left out of the JSON, as are the members that were absent, so only the
        // id remains. Payment methods differ: they write their missing values as null.
        QCOMPARE(read.toJson().dump(), std::string("{\"_id\":\"r\"}"));
    }

    void paymentMethodRules_data()
    {
        // One row may hold several changes separated by ';', each in the form that changed()
        // takes.
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("orderCode");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("display");
        QTest::newRow("cash") << QByteArray() << "CASH" << true << "Cash";
        // A card shows three asterisks and the last four digits: 9999888877774321 becomes ***4321.
        QTest::newRow("card") << QByteArray("method_type=\"card\"") << "CARD" << true << "***4321";
        // Only the lower-case "card" counts as a card. Any other spelling falls back to the
        // method's own code and name.
        QTest::newRow("upper-case CARD is no card") << QByteArray("method_type=\"CARD\"") << "CASH" << true << "Cash";
        // A card without a number has an empty display name; it does not borrow "Cash" from the
        // names.
        QTest::newRow("card without extra data")
            << QByteArray("method_type=\"card\";extra_data=null") << "CARD" << true << "";
        // With fewer than four digits none are shown, so "321" gives the asterisks alone.
        QTest::newRow("card number of three")
            << QByteArray("method_type=\"card\";extra_data={\"card_number\":\"321\"}") << "CARD" << true << "***";
        // The enable flag is still true in this row, so the status on its own makes the method
        // invalid.
        QTest::newRow("status disable") << QByteArray("status=\"disable\"") << "CASH" << false << "Cash";
        QTest::newRow("not enabled") << QByteArray("enable=false") << "CASH" << false << "Cash";
        QTest::newRow("no short names") << QByteArray("short_name_en_us=null;short_name_vi_vn=null") << "CASH" << true
                                        << "Cash money";
        // An empty short name is treated like a missing one, and the long name takes its place.
        QTest::newRow("empty short name") << QByteArray("short_name_en_us=\"\"") << "CASH" << true << "Cash money";
    }
    void paymentMethodRules()
    {
        QFETCH(QByteArray, change);
        Json json = parseJson(j("{'name_vi_vn':'Tien mat','name_en_us':'Cash money','code':'CASH','is_default':false,"
                                "'icon_url':'http://i','enable':true,'short_name_vi_vn':'TM','short_name_en_us':'Cash',"
                                "'extra_data':{'card_number':'9999888877774321','is_linked':true}}"));
        // An empty change still splits into one empty piece, which is skipped so that the record
        // stays as it is.
        for (const auto &c : change.split(';'))
            if (!c.isEmpty())
                json = changed(json, c);
        const PaymentMethod method = PaymentMethodModel::fromJson(JsonReader(json));
        QTEST(method.getCreateOrderMethodCode(), "orderCode");
        QTEST(method.isValid(), "valid");
        QTEST(method.getDisplayName(), "display");
    }

    void paymentMethodFourteenKeys()
    {
        // The second method has only code, is_default, icon_url and enable, which shows that these
        // four are enough for a reading.
        const Json answer =
            parseJson(j("{'data':[{'code':'WALLET','is_default':true,'icon_url':'http://i','enable':true,"
                        "'method_id':'w1','extra_data':{'card_type':'VISA','ref_id':'r'}},"
                        "{'code':'CASH','is_default':false,'icon_url':'http://c','enable':true}]}"));
        const auto methods = PaymentMethodDataModel::fromJson(JsonReader(answer)).data;
        QCOMPARE(methods.size(), 2);
        QCOMPARE(methods[1].code, QStringLiteral("CASH"));
        const Json json = PaymentMethodModel::fromEntity(methods[0]).toJson();
        // The keys that were missing from the answer come out as null, inside extra_data too.
        // Because text is compared, the order of the keys counts as well.
        QCOMPARE(QString::fromStdString(json.dump()),
                 QStringLiteral(
                     "{\"name_vi_vn\":null,\"name_en_us\":null,\"code\":\"WALLET\",\"is_default\":true,"
                     "\"description_vi_vn\":null,\"description_en_us\":null,\"icon_url\":\"http://i\",\"enable\":true,"
                     "\"short_name_vi_vn\":null,\"short_name_en_us\":null,\"method_id\":\"w1\",\"method_type\":null,"
                     "\"extra_data\":{\"card_type\":\"VISA\",\"card_number\":null,\"is_linked\":null,\"ref_id\":\"r\"},"
                     "\"status\":null}"));
        // What was written reads back as the same record.
        QCOMPARE(PaymentMethod(PaymentMethodModel::fromJson(JsonReader(json))), methods[0]);
    }

    // Keys that are never kept still have to be there, with their types.
    void promoCodeRequiredKeys_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("failure");
        // The fixture has true for this flag, so the row shows that a null is accepted as well.
        QTest::newRow("as sent") << QByteArray("valid=null") << QString();
        QTest::newRow("no start_time") << QByteArray("start_time") << "[1].start_time: required key is absent";
        QTest::newRow("no value") << QByteArray("value") << "[1].value: required key is absent";
        QTest::newRow("value float") << QByteArray("value=10.5") << QString();
        // 1.7e9 is a whole number in value but a float in form, and the time has to be an integer.
        QTest::newRow("end_time float") << QByteArray("end_time=1.7e9") << "[1].end_time: expected integer, got float";
        // Null passes for this key, as the fixture shows, but a number written as text does not.
        QTest::newRow("max_use text") << QByteArray("max_use=\"3\"") << "[1].max_use: expected integer, got text";
        QTest::newRow("html flag null") << QByteArray("is_html_content=null")
                                        << "[1].is_html_content: expected boolean, got null";
    }
    void promoCodeRequiredKeys()
    {
        QFETCH(QByteArray, change);
        QFETCH(QString, failure);
        // The intact code comes first, so the failure messages begin with [1], and one broken
        // element is enough to refuse the list.
        const Json list = Json::array({promoJson(), changed(promoJson(), change)});
        try {
            const auto codes = entityList<PromoCodeModel>(JsonReader(list));
            // Reached only after a successful reading, so a row that expects a failure stops here
            // with a mismatch.
            QCOMPARE(QString(), failure);
            QCOMPARE(codes[0].id, QStringLiteral("SALE10"));
            QCOMPARE(codes[0].endTime, 1700000000);
            // The language is passed in, so the result does not depend on the current one and no
            // LanguageGuard is needed.
            QCOMPARE(codes[0].localizeContent().localize(Language::vi), QStringLiteral("Giam 10"));
        } catch (const JsonReadError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), failure);
        }
    }

    void nearByDriverNeedsTextId()
    {
        // The latitude is an integer and the longitude a float, and both are accepted; the
        // strictness in this test concerns the id.
        QCOMPARE(failureOf<NearByDriverModel>(parseJson(j("{'_id':'d','lat':10,'lng':106.5}"))), QString());
        QCOMPARE(failureOf<NearByDriverModel>(parseJson(j("{'_id':5,'lat':10,'lng':106.5}"))),
                 QStringLiteral("_id: expected text, got integer"));
    }
};

// No GUI is needed for these records. The moc output follows because the test class with Q_OBJECT
// is defined in this source file.
QTEST_GUILESS_MAIN(ServicePaymentRecordsTest)
#include "test_service_payment_records.moc"
