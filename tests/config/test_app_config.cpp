// The host's configuration: accepted and refused forms, languages, the one-shot promo code,
// and the settings that supply the environments' hosts.

#include "config/app_config.h"
#include "config/settings.h"

#include "support/json_text.h"
#include <QTemporaryDir>

#include <QTest>

using namespace corvela;
using corvela::test::j;

// Covers the way from the host's JSON to a working configuration: create checks the keys and picks
// the environment, whose addresses are put together from the hosts in Settings. Most tests use the
// default settings from an empty path; one fills Settings by hand, and the last reads real files
// from a temporary folder.
class AppConfigTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a configuration with the exact message of its refusal. The wording is part of
    // the check, so changing a message means changing its row.
    void create_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure"); // empty = accepted
        QTest::newRow("minimal") << j("{'env':'prod','token':'t'}") << "";
        QTest::newRow("full") << j("{'env':'uat','token':'t','refresh_token':'r','user_id':'0900','user_name':'An','"
                                   "promo_code':'P','user_agent':'UA','language':'vi'}")
                              << "";
        // Null counts as absent for an optional key, while a required one such as the token is
        // refused with "got null" further down.
        QTest::newRow("optional null") << j("{'env':'stg','token':'t','user_name':null}") << "";
        // Environment names are matched exactly, so "PROD" is as unknown as "dev".
        QTest::newRow("env upper case") << j("{'env':'PROD','token':'t'}") << "Invalid env param";
        QTest::newRow("env unknown") << j("{'env':'dev','token':'t'}") << "Invalid env param";
        QTest::newRow("env missing") << j("{'token':'t'}") << "env: required key is absent";
        QTest::newRow("env not text") << j("{'env':1,'token':'t'}") << "env: expected text, got integer";
        QTest::newRow("token missing") << j("{'env':'prod'}") << "token: required key is absent";
        QTest::newRow("token null") << j("{'env':'prod','token':null}") << "token: expected text, got null";
        // A number is not turned into text, even for an optional key: a wrong type is an error,
        // not a missing value.
        QTest::newRow("optional not text")
            << j("{'env':'prod','token':'t','user_id':84900}") << "user_id: expected text, got integer";
        QTest::newRow("language not text")
            << j("{'env':'prod','token':'t','language':true}") << "language: expected text, got boolean";
        QTest::newRow("not an object") << j("['env','prod']") << "(root): expected object, got list";
    }
    // The message stays empty when nothing is thrown, so one comparison at the end serves both
    // accepted and refused rows.
    void create()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        const Settings settings = Settings::load({});
        QString got;
        try {
            AppConfig::create(parseJson(json), settings, QStringLiteral("en_US"));
        } catch (const std::exception &e) {
            got = QString::fromUtf8(e.what());
        }
        QCOMPARE(got, failure);
    }

    void fields()
    {
        const Settings settings = Settings::load({});
        auto c = AppConfig::create(parseJson(j("{'env':'stg','token':'t','user_id':'0900','promo_code':'P'}")),
                                   settings, QStringLiteral("en_US"));
        QCOMPARE(c.token, QStringLiteral("t"));
        QCOMPARE(c.userId, QStringLiteral("0900"));
        QVERIFY(!c.userAgent);
        // The expected addresses are built from the same settings object, so the test does not
        // depend on the default hosts. Staging takes its own API host, but shares the gateway and
        // marks itself there with "/stg".
        QCOMPARE(c.envConfig->apiBaseUrl, settings.stagingApiHost);
        QCOMPARE(c.envConfig->gatewayBaseUrl, settings.gatewayHost + QStringLiteral("/stg"));
        // In staging both place lookups use one address; in production they differ, as
        // environments() shows.
        QCOMPARE(c.envConfig->placesUrl, c.envConfig->googlePlacesUrl);
        QCOMPARE(c.getPendingPromoCode(), QStringLiteral("P"));
        QCOMPARE(c.getPendingPromoCode(), std::nullopt); // handed out once
    }

    // Sets short hosts by hand so that the full addresses can be written out. UAT has its own API
    // and estimator hosts but uses production's address for places.
    void environments()
    {
        Settings s;
        s.productionApiHost = QStringLiteral("https://api");
        s.uatApiHost = QStringLiteral("https://uat");
        s.gatewayHost = QStringLiteral("https://gw");
        s.uatEstimatorHost = QStringLiteral("https://eta-uat");
        const auto prod = EnvironmentConfig::create(QStringLiteral("prod"), s);
        QCOMPARE(prod->googlePlacesUrl, QStringLiteral("https://gw/gplaces/ios"));
        QCOMPARE(prod->placesUrl, QStringLiteral("https://gw/dplaces/ios"));
        QCOMPARE(prod->etaUrl, QStringLiteral("https://gw/ml/ride_hailing_eta"));
        const auto uat = EnvironmentConfig::create(QStringLiteral("uat"), s);
        QCOMPARE(uat->apiBaseUrl, QStringLiteral("https://uat"));
        QCOMPARE(uat->placesUrl, prod->placesUrl);
        QCOMPARE(uat->etaUrl, QStringLiteral("https://eta-uat/staging/api/v1/ride_hailing_eta"));
    }

    void language_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("code");
        QTest::newRow("vi") << QVariant(QStringLiteral("vi")) << "en_US"
                            << "vi";
        // The match is case-sensitive, so "VI" is treated like the unknown "fr" below. Both give
        // English although the device is Vietnamese: the device's language does not step in when a
        // code was given.
        QTest::newRow("VI upper case") << QVariant(QStringLiteral("VI")) << "vi_VN"
                                       << "en";
        QTest::newRow("unknown code") << QVariant(QStringLiteral("fr")) << "vi_VN"
                                      << "en";
        QTest::newRow("absent, en_US") << QVariant() << "en_US"
                                       << "en";
        QTest::newRow("absent, en") << QVariant() << "en"
                                    << "en";
        // With no code given, "en_US" and "en" mean English but "en_GB" gives Vietnamese, so the
        // whole locale name is compared and not its first two letters.
        QTest::newRow("absent, en_GB") << QVariant() << "en_GB"
                                       << "vi";
    }
    void language()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, device);
        QFETCH(QString, code);
        // An invalid QVariant in the row becomes an empty optional, the form in which
        // languageFromConfig is told that the key was absent.
        const auto v = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        QCOMPARE(languageCode(languageFromConfig(v, device)), code);
    }

    void settingsOverrideAndErrors()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.json"));
        const QString bad = dir.filePath(QStringLiteral("bad.json"));
        const QString typed = dir.filePath(QStringLiteral("typed.json"));
        // A failed QVERIFY leaves this lambda and not the test, so the lines after the call would
        // still run. The file is closed when f goes out of scope, which puts the text on disk
        // before it is loaded.
        auto write = [](const QString &path, const QByteArray &text) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        const QString negative = dir.filePath(QStringLiteral("negative.json"));
        write(good, j("{'gateway_host':'http://127.0.0.1:1234','http_deadline_margin_ms':5000}"));
        write(bad, "{ not json");
        // The right type with a refused value, to show that the range is checked as well as the
        // type.
        write(negative, j("{'http_deadline_margin_ms':-1}"));
        write(typed, j("{'places_key':42}"));
        const Settings s = Settings::load(good);
        QCOMPARE(s.gatewayHost, QStringLiteral("http://127.0.0.1:1234"));
        QCOMPARE(s.httpDeadlineMarginMs, 5000);
        QVERIFY(!s.productionApiHost.isEmpty()); // untouched keys keep their defaults
        // The file's 5000 belongs to the object loaded from it; a later load without a file is
        // back at the default of 60000.
        QCOMPARE(Settings::load({}).httpDeadlineMarginMs, 60000);
        // Four ways to be broken: not JSON, a wrong type, a value out of range, and no file at
        // all. A path that is given must exist, whereas the empty path above simply means the
        // defaults.
        for (const QString &path : {bad, typed, negative, dir.filePath(QStringLiteral("missing.json"))}) {
            try {
                Settings::load(path);
                QFAIL("accepted a broken settings file");
            } catch (const SettingsError &e) {
                // The message must name the file, so that whoever reads it knows which one to
                // mend. The full text is printed if the check fails.
                QVERIFY2(QString::fromUtf8(e.what()).contains(path), e.what());
            }
        }
        // Loads the wrongly typed file again to look at the message itself, which must name the
        // key too. That this load throws at all was established by the loop.
        try {
            Settings::load(typed);
        } catch (const SettingsError &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("places_key: expected text")));
        }
    }
};

// The guiless variant sets up an application object without a graphical interface, which is enough
// as nothing here draws.
QTEST_GUILESS_MAIN(AppConfigTest)
#include "test_app_config.moc"
