// The sandbox serves the pictures its answers point at: every picture address in the fixtures
// (and the default driver photo of its settings) resolves on the sandbox's own origin to a PNG,
// answers carry those local addresses, and anything else under /static/ is missing. Every driver
// (and so the driver photos) is found by a code the module's digits-only field can take.

#include "sandbox_server.h"
#include "static_pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace corvela::sandbox;

namespace {

// A status of 0 means that no HTTP answer came, as when the wait in `fetch` runs out.
struct Fetched
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Makes one request and blocks until it ends, running an event loop meanwhile. The bearer header
// is sent only when a token is given, so the static pictures are fetched without one.
Fetched fetch(const QUrl &url, const QByteArray &verb = "GET", const QByteArray &token = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    // Declared after the manager, so the reply is deleted first. The manager is the reply's parent
    // and would otherwise delete it as well.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A reply that has already finished will not signal again, so it is not waited for. After 5000
    // ms without an end the default result goes back.
    if (!reply->isFinished() && !finished.wait(5000))
        return {};
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
}

} // namespace

class TestSandboxPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The other tests build their addresses from the running server. Qt Test skips them all when
    // this check fails.
    void initTestCase() { QVERIFY(m_server.start() != 0); }

    void everyPictureTheFixturesNameIsServed()
    {
        QStringList addresses;
        const QDir fixtures(QStringLiteral(":/sandbox/fixtures"));
        // The base address is escaped because its dots would otherwise match any character. The
        // match runs up to the closing quote of the JSON string.
        const QRegularExpression localAddress(QRegularExpression::escape(m_server.baseUrl()) +
                                              QStringLiteral("/static/[^\"]+"));
        for (const QString &name : fixtures.entryList({QStringLiteral("*.json")})) {
            QFile file(fixtures.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString local = QString::fromUtf8(withLocalPictures(file.readAll(), m_server.baseUrl()));
            // An address that was not rewritten would also escape the pattern below and never be
            // fetched, so none may be left.
            QVERIFY2(!local.contains(QLatin1String(kPictureHost)), qPrintable(name));
            for (auto it = localAddress.globalMatch(local); it.hasNext();)
                addresses.append(it.next().captured());
        }
        const QJsonObject settings = QJsonDocument::fromJson(m_server.settingsJson()).object();
        // This picture is named by the settings, not by a fixture, so the scan above cannot find
        // it.
        addresses.append(settings.value(QStringLiteral("default_driver_avatar")).toString());
        addresses.removeDuplicates();
        // Without a lower bound, a pattern that matched nothing would leave the loop below empty
        // and the test would pass.
        QVERIFY2(addresses.size() > 20, "the services, payment methods, requests, promos and drivers");

        for (const QString &address : std::as_const(addresses)) {
            const Fetched got = fetch(QUrl(address));
            QVERIFY2(got.status == 200, qPrintable(address));
            QCOMPARE(got.contentType, QByteArray("image/png"));
            // Decoding the bytes as PNG proves the content, which the header alone does not. Data
            // that cannot be decoded gives a null image.
            const QImage picture = QImage::fromData(got.body, "PNG");
            QVERIFY2(!picture.isNull() && picture.width() >= 72, qPrintable(address));
        }
    }

    void answersPointAtTheSandbox()
    {
        // The path is a private one, so the request carries the backend's current token.
        const Fetched got =
            fetch(QUrl(m_server.baseUrl() + QStringLiteral("/ride/api/v3/private/payment/customers/methods/ride")),
                  "GET", m_server.backend().currentToken().toUtf8());
        QCOMPARE(got.status, 200);
        QVERIFY(!got.body.contains(kPictureHost));
        QVERIFY(got.body.contains((m_server.baseUrl() + QStringLiteral("/static/ride/payment/cash.png")).toUtf8()));
    }

    void everyDriverHasACodeTheModuleCanType()
    {
        QFile file(QStringLiteral(":/sandbox/fixtures/drivers.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray drivers = QJsonDocument::fromJson(file.readAll()).array();
        QVERIFY(!drivers.isEmpty());
        const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
        QStringList codes;
        for (const QJsonValue &driver : drivers) {
            const QString code = driver[QLatin1String("code")].toString();
            QVERIFY2(fourDigits.match(code).hasMatch(), qPrintable(code));
            // Two drivers with one code could not both be found by it.
            QVERIFY2(!codes.contains(code), qPrintable(code));
            codes.append(code);
            const Fetched got =
                fetch(QUrl(m_server.baseUrl() + QStringLiteral("/ride/api/v3/private/supplier/booknow-code/") + code),
                      "GET", m_server.backend().currentToken().toUtf8());
            QCOMPARE(got.status, 200);
            // The answer must be this driver's own record: its id is compared with the one in the
            // fixture's "wire" object.
            QCOMPARE(QJsonDocument::fromJson(got.body).object().value(QLatin1String("id")),
                     driver[QLatin1String("wire")][QLatin1String("id")]);
        }
    }

    // The last row names a .png and differs from the others by its verb, hence 405 and not 404. In
    // the encoded row %2E stands for a dot, so the path reads /static/ride/../../user.json once
    // decoded.
    void otherStaticPathsAreMissing_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown picture") << QByteArray("GET") << "/static/ride/services/boat.png" << 404;
        QTest::newRow("a folder") << QByteArray("GET") << "/static/ride/services" << 404;
        QTest::newRow("a drawing's source") << QByteArray("GET") << "/static/ride/services/bike.svg" << 404;
        QTest::newRow("a fixture") << QByteArray("GET") << "/static/../user.json" << 404;
        QTest::newRow("climbing out, encoded") << QByteArray("GET") << "/static/ride/%2E%2E/%2E%2E/user.json" << 404;
        QTest::newRow("written to") << QByteArray("POST") << "/static/ride/services/bike.png" << 405;
    }

    void otherStaticPathsAreMissing()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(int, status);
        // StrictMode keeps QUrl from repairing the text it is given.
        const Fetched got = fetch(QUrl(m_server.baseUrl() + path, QUrl::StrictMode), verb);
        QCOMPARE(got.status, status);
        // Checks the body apart from the status, so a picture sent along with an error status
        // fails too.
        QVERIFY(!got.body.startsWith("\x89PNG"));
    }

private:
    // One server for all tests, alive as long as the test object.
    SandboxServer m_server;
};

// Decoding a QImage and using the network need an event loop but no display, so a core application
// is enough.
QTEST_GUILESS_MAIN(TestSandboxPictures)
#include "test_sandbox_pictures.moc"
