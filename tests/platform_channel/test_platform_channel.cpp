// Every host operation on "channelCommon" against an in-process host answering good, bad and
// failing values.

#include "domain/entities/payment_method.h"
#include "platform_channel/platform_channel.h"
#include "support/fake_host.h"
#include "support/json_text.h"
#include "support/log_capture.h"
#include "utils/number_utils.h"

#include <QCoroTask>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace corvela;
using corvela::test::j;

namespace {

// How the host answers one call in a table row.
struct HostAnswer
{
    QVariant value;
    // When set, value is ignored and the call itself fails.
    bool fails = false;
};

// A row writes its JSON with single quotes and j() turns it into real JSON. The result is wrapped
// as a text, because the host sends JSON as a string and not as a map.
HostAnswer text(const char *json)
{
    return {QString::fromUtf8(j(json)), false};
}
HostAnswer failing()
{
    return {{}, true};
}
// For answers that must not pass through j(): nulls, booleans, numbers, maps, and texts that are
// deliberately not JSON.
HostAnswer value(QVariant v)
{
    return {std::move(v), false};
}

// Has to run before the operation under test, which asks the host for its answer as soon as it is
// called.
void stage(test::FakeHost &host, const QString &method, const HostAnswer &a)
{
    if (a.fails)
        host.fail(method);
    else
        host.answer(method, a.value);
}

// Gives the parsed argument of the single call to a method. With no call, several calls or an
// argument that is not text, the result is a null Json, so the caller's comparison fails instead
// of reading a missing element.
Json argumentOf(const test::FakeHost &host, const QString &method)
{
    const auto calls = host.callsOf(method);
    if (calls.size() != 1 || calls[0].arguments.typeId() != QMetaType::QString)
        return Json();
    return Json::parse(calls[0].arguments.toString().toStdString());
}

// Holds only the four required keys, which lets the locations test check that the optional members
// stay empty.
const char *location = "{'address':'1 Le Loi, Ben Nghe, Q1','short_address':'Le Loi','lat':10.7769,'lng':106.7009}";

} // namespace

// These let the types serve as table columns with addColumn and QFETCH. The macro specializes a Qt
// template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(HostAnswer)
Q_DECLARE_METATYPE(std::optional<EstimatedFee>)
Q_DECLARE_METATYPE(std::optional<PaymentMethodChoice>)

class TestPlatformChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getConfig_data()
    {
        QTest::addColumn<HostAnswer>("answer");
        QTest::addColumn<bool>("yields");
        QTest::newRow("object") << text("{'env':'uat','token':'t'}") << true;
        QTest::newRow("null") << value(QVariant()) << false;
        QTest::newRow("not a text") << value(true) << false;
        QTest::newRow("not JSON") << value(QStringLiteral("env=uat")) << false;
        QTest::newRow("JSON list") << text("[{'env':'uat'}]") << false;
        // This text parses without error, but the result is not an object, so it counts as no
        // configuration.
        QTest::newRow("JSON null") << text("null") << false;
        QTest::newRow("host fails") << failing() << false;
    }
    void getConfig()
    {
        QFETCH(HostAnswer, answer);
        QFETCH(bool, yields);
        test::FakeHost host;
        test::LogCapture log;
        // The host method behind getConfig is named setConfig; staging "getConfig" would leave the
        // request without its answer.
        stage(host, QStringLiteral("setConfig"), answer);
        // waitFor runs an event loop until the coroutine has finished, so the log and the recorded
        // calls can be checked right after it.
        const auto config = QCoro::waitFor(PlatformChannel::getConfig());
        QCOMPARE(config.has_value(), yields);
        if (yields)
            QCOMPARE(config->value("env", ""), "uat");
        QCOMPARE(host.callsOf(QStringLiteral("setConfig")).value(0).channel, QStringLiteral("channelCommon"));
        // A plain null is logged as an error here, like the other refusals, whereas
        // getCurrentLocation accepts it silently.
        QCOMPARE(log.errors.size(), yields ? 0 : 1);
        if (!yields)
            QVERIFY(log.errors[0].startsWith(QStringLiteral("Error: ")));
    }

    // getPickup and getCurrentLocation read the same record; only a null answer differs.
    void locations_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<HostAnswer>("answer");
        QTest::addColumn<bool>("yields");
        QTest::addColumn<bool>("logged");
        for (const QString &m : {QStringLiteral("getPickup"), QStringLiteral("getCurrentLocation")}) {
            const bool current = m == QLatin1String("getCurrentLocation");
            // Starts a row with the method column already filled, so each line below adds only the
            // remaining three. The reference return type is needed: without it the lambda would
            // return QTestData by value, and that type cannot be copied.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s %s", qPrintable(m), name) << m;
            };
            row("record") << text(location) << true << false;
            row("lat missing") << text("{'address':'a','short_address':'s','lng':106.7}") << false << true;
            // A number sent as text is not converted; the whole record is refused.
            row("lat as text") << text("{'address':'a','short_address':'s','lat':'10.7','lng':106.7}") << false << true;
            row("list") << text("[]") << false << true;
            row("not JSON") << value(QStringLiteral("{address")) << false << true;
            row("host fails") << failing() << false << true;
            // Null means "no location" for getCurrentLocation and is not logged. For getPickup it
            // is an error, so logged is the opposite of current.
            row("null") << value(QVariant()) << false << !current;
            row("JSON null") << text("null") << false << !current;
        }
    }
    void locations()
    {
        QFETCH(QString, method);
        QFETCH(HostAnswer, answer);
        QFETCH(bool, yields);
        QFETCH(bool, logged);
        test::FakeHost host;
        test::LogCapture log;
        stage(host, method, answer);
        // Only the chosen branch of the conditional runs, so a single request goes to the host.
        const std::optional<RouteStop> stop =
            QCoro::waitFor(method == QLatin1String("getPickup") ? PlatformChannel::getPickup()
                                                                : PlatformChannel::getCurrentLocation());
        QCOMPARE(stop.has_value(), yields);
        if (yields) {
            QCOMPARE(stop->address, QStringLiteral("1 Le Loi, Ben Nghe, Q1"));
            QCOMPARE(stop->shortAddress, QStringLiteral("Le Loi"));
            QCOMPARE(stop->lat, 10.7769);
            QCOMPARE(stop->lng, 106.7009);
            QVERIFY(!stop->name && !stop->mobile && !stop->remarks && !stop->entrances);
        }
        QCOMPARE(log.errors.size(), logged ? 1 : 0);
    }

    void paymentPickerArgument_data()
    {
        QTest::addColumn<std::optional<EstimatedFee>>("estimate");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("formatErrorLogged");

        // The base estimate. The rows below copy it and change one aspect each, so a difference in
        // the expected text can be traced to that change.
        EstimatedFee fee;
        fee.currency = QStringLiteral("VND");
        fee.totalBalance = 125000.0;
        fee.isChildAccount = false;
        fee.totalPrice = 52000.0;
        // The bytes e2 82 ab are the dong sign, so 125000.0 with VND becomes the sign followed by
        // 125,000. The literal is split after \xab because the digits that follow would otherwise
        // be read as part of the hex escape.
        QTest::newRow("full estimate") << std::optional(fee)
                                       << j("{'service_id':'s1','selected_method_id':'m1','user_balance':'\xe2\x82\xab"
                                            "125,000','is_child_account':false,'amount':52000.0}")
                                       << false;

        // The two missing members are sent differently: an absent balance becomes an empty text,
        // an absent child flag becomes null.
        EstimatedFee noBalance = fee;
        noBalance.totalBalance.reset();
        noBalance.isChildAccount.reset();
        QTest::newRow("no balance") << std::optional(noBalance)
                                    << j("{'service_id':'s1','selected_method_id':'m1','user_balance':'','is_child_"
                                         "account':null,'amount':52000.0}")
                                    << false;

        // Without a currency the balance is sent empty although 125000.0 is known, and this is not
        // treated as a formatting error.
        EstimatedFee noCurrency = fee;
        noCurrency.currency.clear();
        QTest::newRow("no currency") << std::optional(noCurrency)
                                     << j("{'service_id':'s1','selected_method_id':'m1','user_balance':'','is_child_"
                                          "account':false,'amount':52000.0}")
                                     << false;

        // A balance that cannot be formatted is logged and sent as an empty text; the request
        // still goes out with its other members intact.
        EstimatedFee broken = fee;
        broken.totalBalance = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("balance not a number") << std::optional(broken)
                                              << j("{'service_id':'s1','selected_method_id':'m1','user_balance':'','is_"
                                                   "child_account':false,'amount':52000.0}")
                                              << true;

        // Without an estimate the balance is still an empty text, while the child flag and the
        // amount are null. No key is left out.
        QTest::newRow("no estimate") << std::optional<EstimatedFee>()
                                     << j("{'service_id':'s1','selected_method_id':'m1','user_balance':'','is_child_"
                                          "account':null,'amount':null}")
                                     << false;
    }
    void paymentPickerArgument()
    {
        QFETCH(std::optional<EstimatedFee>, estimate);
        QFETCH(QByteArray, expected);
        QFETCH(bool, formatErrorLogged);
        test::FakeHost host;
        test::LogCapture log;
        // The null answer only lets the call finish; its result is not looked at in this test.
        host.answer(QStringLiteral("getOrderPaymentMethod"), QVariant());
        QCoro::waitFor(PlatformChannel::getOrderPaymentMethod(QStringLiteral("s1"), QStringLiteral("m1"), estimate));
        // Compared as text: the key order and 52000.0 staying a float both matter to the host.
        QCOMPARE(host.callsOf(QStringLiteral("getOrderPaymentMethod")).value(0).arguments.toString().toUtf8(),
                 expected);
        // Counts only the entries with this message, so other errors would not disturb the check.
        QCOMPARE(log.errors.filter(QStringLiteral("Format currency error")).size(), formatErrorLogged ? 1 : 0);
    }

    void paymentPickerAnswer_data()
    {
        QTest::addColumn<HostAnswer>("answer");
        QTest::addColumn<std::optional<PaymentMethodChoice>>("expected");
        QTest::addColumn<bool>("logged");
        using C = std::optional<PaymentMethodChoice>;
        QTest::newRow("code and method id")
            << text("{'code':'CARD','method_id':'card-7'}")
            << C(PaymentMethodChoice{QStringLiteral("CARD"), QStringLiteral("card-7")}) << false;
        // The method id is optional and stays empty when the key is absent.
        QTest::newRow("code only") << text("{'code':'CASH'}")
                                   << C(PaymentMethodChoice{QStringLiteral("CASH"), std::nullopt}) << false;
        // The code is what makes a choice. A method id alone gives none, and this counts as
        // "nothing chosen", not as an error.
        QTest::newRow("no code") << text("{'method_id':'card-7'}") << C() << false;
        QTest::newRow("JSON null") << text("null") << C() << false;
        QTest::newRow("null") << value(QVariant()) << C() << false;
        QTest::newRow("code not text") << text("{'code':5}") << C() << true;
        // The keys are right, but the answer is a map value and not JSON text, so it is refused
        // and logged.
        QTest::newRow("not a text") << value(QVariantMap{{QStringLiteral("code"), QStringLiteral("CASH")}}) << C()
                                    << true;
        QTest::newRow("host fails") << failing() << C() << true;
    }
    void paymentPickerAnswer()
    {
        QFETCH(HostAnswer, answer);
        QFETCH(std::optional<PaymentMethodChoice>, expected);
        QFETCH(bool, logged);
        test::FakeHost host;
        test::LogCapture log;
        stage(host, QStringLiteral("getOrderPaymentMethod"), answer);
        // The three arguments are optional; leaving them out keeps this table about the answer
        // alone.
        QCOMPARE(QCoro::waitFor(PlatformChannel::getOrderPaymentMethod(std::nullopt, std::nullopt, std::nullopt)),
                 expected);
        QCOMPARE(log.errors.size(), logged ? 1 : 0);
    }

    void validatePhoneNumber_data()
    {
        QTest::addColumn<HostAnswer>("answer");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("logged");
        QTest::newRow("true") << value(true) << true << false;
        QTest::newRow("false") << value(false) << false << false;
        // Only a real boolean counts. The text "true" and the number 1 are not converted: the
        // verdict is false and an error is logged.
        QTest::newRow("text true") << value(QStringLiteral("true")) << false << true;
        QTest::newRow("number 1") << value(qint64(1)) << false << true;
        QTest::newRow("null") << value(QVariant()) << false << true;
        QTest::newRow("host fails") << failing() << false << true;
    }
    void validatePhoneNumber()
    {
        QFETCH(HostAnswer, answer);
        QFETCH(bool, expected);
        QFETCH(bool, logged);
        test::FakeHost host;
        test::LogCapture log;
        stage(host, QStringLiteral("validatePhoneNumber"), answer);
        QCOMPARE(QCoro::waitFor(PlatformChannel::validatePhoneNumber(QStringLiteral("0901 234 567"))), expected);
        // The number goes as typed, as plain text.
        QCOMPARE(host.callsOf(QStringLiteral("validatePhoneNumber")).value(0).arguments,
                 QVariant(QStringLiteral("0901 234 567")));
        // Checked before the second request below, which goes to the same host and would add its
        // own error in the failing rows.
        QCOMPARE(log.errors.size(), logged ? 1 : 0);
        // The screens ask through the shared helper, which gives the same verdict.
        QCOMPARE(QCoro::waitFor(NumberUtils::validPhoneNumber(QStringLiteral("0901 234 567"))), expected);
    }

    void answerlessOperationsSendTheirArgumentsAndSwallowFailures()
    {
        PaymentMethod card;
        card.code = QStringLiteral("WALLET");
        card.nameEnUs = QStringLiteral("Wallet");
        card.enable = true;
        card.methodId = QStringLiteral("w-1");
        // The empty last member must still appear in the request, as 'ref_id':null.
        card.extraData = PaymentMethodExtraData{QStringLiteral("VISA"), QStringLiteral("4111"), true, std::nullopt};

        // Both rounds send the same arguments and expect the same requests; only the number of
        // logged errors differs.
        for (const bool fails : {false, true}) {
            test::FakeHost host;
            test::LogCapture log;
            if (fails) {
                host.fail(QStringLiteral("openWebPage"));
                host.fail(QStringLiteral("onCreateOrderSuccess"));
            } else {
                host.answer(QStringLiteral("openWebPage"), QVariant());
                host.answer(QStringLiteral("onCreateOrderSuccess"), QVariant());
            }
            // An exception leaving either operation would surface in waitFor, so getting past
            // these two calls shows that the failure was swallowed.
            QCoro::waitFor(PlatformChannel::openWebPage(QStringLiteral("https://corvela.example/help?a=1&b=2"),
                                                        QStringLiteral("Child seat")));
            QCoro::waitFor(PlatformChannel::onCreateOrderSuccess(QStringLiteral("ord-42"), card));

            QCOMPARE(host.callsOf(QStringLiteral("openWebPage")).value(0).arguments.toString().toUtf8(),
                     j("{'url':'https://corvela.example/help?a=1&b=2','title':'Child seat'}"));
            const Json created = argumentOf(host, QStringLiteral("onCreateOrderSuccess"));
            // Members that were never set are written out: null for the optional ones, an empty
            // text for icon_url and false for is_default. The code appears twice, as
            // payment_method and inside payment.
            QCOMPARE(created.dump(),
                     j("{'order_id':'ord-42','payment_method':'WALLET','payment':{"
                       "'name_vi_vn':null,'name_en_us':'Wallet','code':'WALLET','is_default':false,"
                       "'description_vi_vn':null,'description_en_us':null,'icon_url':'','enable':true,"
                       "'short_name_vi_vn':null,'short_name_en_us':null,'method_id':'w-1','method_type':null,"
                       "'extra_data':{'card_type':'VISA','card_number':'4111','is_linked':true,'ref_id':null},"
                       "'status':null}}")
                         .toStdString());
            // One error for each of the two operations in the failing round.
            QCOMPARE(log.errors.size(), fails ? 2 : 0);
        }
    }

    void createOrderRequest_data()
    {
        QTest::addColumn<HostAnswer>("answer");
        QTest::addColumn<bool>("yields");
        QTest::addColumn<QStringList>("slots"); // short addresses; "-" for an empty slot
        QTest::addColumn<QString>("promoCode");
        QTest::addColumn<bool>("logged");

        // The element without lat becomes an empty slot instead of being removed, so three
        // elements in give three slots out and the third keeps its place. That one has neither a
        // short address nor a comma in its address, so its short address is empty.
        QTest::newRow("second element lacks lat")
            << text("{'path':[{'lat':10.1,'lng':106.1,'address':'A','short_address':'a'},"
                    "{'lng':106.2,'address':'B'},{'lat':10.3,'lng':106.3,'address':'C'}],'promo_code':'SAVE10','"
                    "service_id':'bike'}")
            << true << QStringList{QStringLiteral("a"), QStringLiteral("-"), QString()} << QStringLiteral("SAVE10")
            << false;
        // A missing short address is the trimmed part of the address before the first comma: ' Ben
        // Thanh Market , Q1, HCMC' gives 'Ben Thanh Market'. 'NoComma' and 'x' have no comma and
        // give an empty text. A null element becomes an empty slot, like one lacking lat.
        QTest::newRow("short address from the address")
            << text("{'path':[{'lat':10,'lng':106,'address':' Ben Thanh Market , Q1, HCMC'},null,"
                    "{'lat':10.3,'lng':106.3,'address':'NoComma'},{'lat':1,'lng':2,'address':'x','short_address':null}]"
                    "}")
            << true << QStringList{QStringLiteral("Ben Thanh Market"), QStringLiteral("-"), QString(), QString()}
            << QString() << false;
        QTest::newRow("no path") << text("{'promo_code':'P'}") << true << QStringList{} << QStringLiteral("P") << false;
        // A path of the wrong type drops the whole request, the promo code included; a null path,
        // two rows down, just means no stops.
        QTest::newRow("path not a list") << text("{'path':'x','promo_code':'P'}") << false << QStringList{} << QString()
                                         << true;
        QTest::newRow("path null") << text("{'path':null}") << true << QStringList{} << QString() << false;
        // A null, bare or as JSON, means there is no request to open, so nothing is logged.
        QTest::newRow("JSON null") << text("null") << false << QStringList{} << QString() << false;
        QTest::newRow("null") << value(QVariant()) << false << QStringList{} << QString() << false;
        QTest::newRow("promo code not text")
            << text("{'path':[],'promo_code':12}") << false << QStringList{} << QString() << true;
        // Refused, but the promo code read before the service id is kept (the request says so).
        QTest::newRow("service id not text")
            << text("{'promo_code':'P','service_id':true}") << true << QStringList{} << QStringLiteral("P") << true;
        // A number in the list fails the whole request, unlike null or an object lacking lat,
        // which only leave their slot empty.
        QTest::newRow("element not an object") << text("{'path':[5]}") << false << QStringList{} << QString() << true;
        QTest::newRow("not JSON") << value(QStringLiteral("{path")) << false << QStringList{} << QString() << true;
        QTest::newRow("host fails") << failing() << false << QStringList{} << QString() << true;
    }
    void createOrderRequest()
    {
        QFETCH(HostAnswer, answer);
        QFETCH(bool, yields);
        QFETCH(QStringList, slots);
        QFETCH(QString, promoCode);
        QFETCH(bool, logged);
        test::FakeHost host;
        test::LogCapture log;
        stage(host, QStringLiteral("createOrderDeeplink"), answer);
        const auto request = QCoro::waitFor(PlatformChannel::getCreateOrderRequest());
        QCOMPARE(request.has_value(), yields);
        QCOMPARE(log.errors.size(), logged ? 1 : 0);
        // Rows without a request end here, after their result and log count have been checked.
        if (!request)
            return;
        // Turns the slots into a list of texts, with "-" for an empty slot, so order and gaps are
        // compared in one step.
        QStringList got;
        for (const auto &slot : request->path)
            got.append(slot ? slot->shortAddress : QStringLiteral("-"));
        QCOMPARE(got, slots);
        QCOMPARE(request->promoCode.value_or(QString()), promoCode);
        // Only this one row expects a refused request that still comes back. It is recognised by
        // its tag, so renaming the row means changing this text too.
        QCOMPARE(request->refused, QByteArray(QTest::currentDataTag()) == "service id not text");
        // The first stops in the table lie at 10.1/106.1 and 10/106. Swapped coordinates would put
        // about 10 in lng and fail the second condition.
        if (!request->path.isEmpty() && request->path[0])
            QVERIFY(request->path[0]->lat >= 10.0 && request->path[0]->lng >= 106.0);
    }

    void appsFlyerConversionData()
    {
        test::FakeHost host;
        test::LogCapture log;
        host.answer(QStringLiteral("getAppsFlyerConversionData"),
                    QString::fromUtf8(j("{'appsflyer_id':'af-1','conversion_data':{'media_source':'x'}}")));
        const auto data = QCoro::waitFor(PlatformChannel::getAppsFlyerConversionData());
        QVERIFY(data);
        QCOMPARE((*data)["appsflyer_id"], "af-1");

        // Replaces the earlier answer with valid JSON that is a text and not an object, which
        // yields no data and one error.
        host.answer(QStringLiteral("getAppsFlyerConversionData"), QString::fromUtf8(j("'af-1'")));
        QVERIFY(!QCoro::waitFor(PlatformChannel::getAppsFlyerConversionData()));
        host.fail(QStringLiteral("getAppsFlyerConversionData"));
        QVERIFY(!QCoro::waitFor(PlatformChannel::getAppsFlyerConversionData()));
        // One error for the text answer and one for the failing host; the successful call before
        // them logged nothing.
        QCOMPARE(log.errors.size(), 2);
    }

    void trackEvent()
    {
        test::FakeHost host;
        test::LogCapture log;
        host.answer(QStringLiteral("trackEvent"), QVariant());
        // Nothing is awaited here: the caller gets no result, and the request must have left by
        // the time the call returns.
        PlatformChannel::trackEvent(QStringLiteral("Screen_Tindro_Home"), QStringLiteral("Screen_Tindro_Home"));
        // The keys are given as b, then a, to show that their order is kept and not sorted, and
        // that a null member is sent rather than dropped.
        PlatformChannel::trackEvent(QStringLiteral("S"), QStringLiteral("A"), Json{{"b", nullptr}, {"a", 1.5}});
        // Sent before the call returns to the caller: nothing to wait for.
        const auto calls = host.callsOf(QStringLiteral("trackEvent"));
        QCOMPARE(calls.size(), 2);
        // Without event data the 'data' key is left out altogether, not sent as null.
        QCOMPARE(calls[0].arguments.toString().toUtf8(),
                 j("{'screen':'Screen_Tindro_Home','action':'Screen_Tindro_Home'}"));
        QCOMPARE(calls[1].arguments.toString().toUtf8(), j("{'screen':'S','action':'A','data':{'b':null,'a':1.5}}"));
        // The debug line repeats exactly the text sent to the host, one line per event, in the
        // order of the calls.
        QCOMPARE(log.debugs, (QStringList{QStringLiteral("trackEvent args = ") + calls[0].arguments.toString(),
                                          QStringLiteral("trackEvent args = ") + calls[1].arguments.toString()}));

        // A failing host does not reach the caller.
        host.fail(QStringLiteral("trackEvent"));
        PlatformChannel::trackEvent(QStringLiteral("S"), QStringLiteral("A"));
        // The failure may be logged only after trackEvent has returned, so the check keeps running
        // the event loop until the error appears.
        QTRY_COMPARE(log.errors.size(), 1);
    }

    // No FakeHost is created, so there is nobody to answer. The operations must still finish, with
    // no configuration and a false verdict, and log one error each.
    void noHostAttachedYieldsDefaults()
    {
        test::LogCapture log;
        QVERIFY(!QCoro::waitFor(PlatformChannel::getConfig()));
        QCOMPARE(QCoro::waitFor(PlatformChannel::validatePhoneNumber(QStringLiteral("1"))), false);
        QCOMPARE(log.errors.size(), 2);
    }
};

// A core application without a user interface is enough here; it provides the event loop that
// waitFor and QTRY_COMPARE run.
QTEST_GUILESS_MAIN(TestPlatformChannel)
#include "test_platform_channel.moc"
