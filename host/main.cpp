// corvela-host: the development host app. Opens the module in a phone-sized window, answers
// every host method from a profile and prints each host call as one JSON line.
//
//   corvela-host [--profile FILE] [--unattended] [--quick-booking FILE]
//                [--offscreen] [--screenshot FILE] [--after MS]

#include "config/env/enviroment.h"
#include "config/settings.h"
#include "core/async/detached.h"
#include "core/platform/fixed_location_service.h"
#include "injector/injector.h"
#include "main.h"
#include "platform_channel/module_host.h"
#include "presentation/quick_root_view.h"
#include "profile_host.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// Stages the sandbox as the profile asks, then starts the module.
QCoro::Task<> prepareAndStart(Json orderStatus, QString env)
{
    if (!orderStatus.is_null()) {
        try {
            const QString base = EnvironmentConfig::create(env, Settings::current())->apiBaseUrl;
            const QString id = QString::fromStdString(orderStatus["order_id"].get<std::string>());
            QNetworkAccessManager network;
            // The sandbox's controls sit at the root of its address, outside the API's mount path.
            QUrl control(base);
            control.setPath(QStringLiteral("/__sandbox/orders/%1/status").arg(QString::fromUtf8(QUrl::toPercentEncoding(id))),
                            QUrl::StrictMode);
            QNetworkRequest request(control);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            const Json body{{"status", orderStatus["status"]}};
            std::unique_ptr<QNetworkReply> reply(co_await network.post(request, QByteArray::fromStdString(body.dump())));
            host::ProfileHost::print(Json{{"event", "sandboxOrderStatus"}, {"order_id", id.toStdString()},
                                          {"http_status", reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()}});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "corvela-host: cannot stage the sandbox: %s\n", e.what());
        }
    }
    co_await corvela::main();
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen before the application exists.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--offscreen") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvela-host"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development host of the Corvela Ride module."));
    parser.addHelpOption();
    const QCommandLineOption profileOption(QStringLiteral("profile"), QStringLiteral("Host profile JSON."), QStringLiteral("file"),
                                           QStringLiteral(CORVELA_HOST_PROFILE_DIR "/default.json"));
    const QCommandLineOption unattendedOption(QStringLiteral("unattended"),
                                              QStringLiteral("Answer the payment picker from the profile instead of a window."));
    const QCommandLineOption quickBookingOption(QStringLiteral("quick-booking"),
                                                QStringLiteral("Send \"quickBooking\" with this file's JSON (null or a list of locations)."),
                                                QStringLiteral("file"));
    const QCommandLineOption offscreenOption(QStringLiteral("offscreen"), QStringLiteral("Render without a display."));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"), QStringLiteral("Save the window as PNG and exit."),
                                              QStringLiteral("file"));
    const QCommandLineOption afterOption(QStringLiteral("after"), QStringLiteral("Milliseconds before the screenshot."),
                                         QStringLiteral("ms"), QStringLiteral("3000"));
    parser.addOptions({profileOption, unattendedOption, quickBookingOption, offscreenOption, screenshotOption, afterOption});
    parser.process(app);

    host::HostProfile profile;
    try {
        profile = host::HostProfile::load(parser.value(profileOption));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "corvela-host: %s\n", e.what());
        return 2;
    }

    std::optional<QVariant> quickBooking;
    if (parser.isSet(quickBookingOption)) {
        QFile file(parser.value(quickBookingOption));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "corvela-host: cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        quickBooking = text == QLatin1String("null") ? QVariant() : QVariant(text);
    }

    const bool screenshot = parser.isSet(screenshotOption);
    const bool unattended = parser.isSet(unattendedOption) || parser.isSet(offscreenOption) || screenshot;
    host::ProfileHost host(profile, unattended, [] { QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection); });

    // The phone's services, registered before the module starts.
    injector().registerSingleton<LocationService>(std::make_shared<FixedLocationService>(profile.device));

    auto rootView = std::make_shared<QuickRootView>(injector(), QSize(390, 844));
    ModuleHost::attach(host.connection(), rootView);
    const QString env = profile.config.is_object() && profile.config.value("env", Json()).is_string()
                            ? QString::fromStdString(profile.config["env"].get<std::string>())
                            : QString();
    startDetached(prepareAndStart(profile.sandboxOrderStatus, env));

    // Sent once the module shows (its handler is installed by then), however long start-up takes.
    QTimer quickBookingWait;
    if (quickBooking) {
        quickBookingWait.setInterval(100);
        QObject::connect(&quickBookingWait, &QTimer::timeout, &app, [&, argument = *quickBooking] {
            if (!rootView->window())
                return;
            quickBookingWait.stop();
            startDetached(host.sendQuickBooking(argument));
        });
        quickBookingWait.start();
    }

    int status = 0;
    if (screenshot) {
        bool ok = false;
        const int after = parser.value(afterOption).toInt(&ok);
        QTimer::singleShot(ok && after >= 0 ? after : 3000, &app, [&] {
            QQuickWindow *window = rootView->window();
            const QString path = parser.value(screenshotOption);
            if (!window || !window->grabWindow().save(path)) {
                std::fprintf(stderr, "corvela-host: no module window to save to %s\n", qPrintable(path));
                status = 1;
            } else {
                host::ProfileHost::print(Json{{"event", "screenshot"}, {"file", path.toStdString()}});
            }
            QCoreApplication::exit(status);
        });
    }

    const int code = app.exec();
    // The module goes before the application it lives in.
    ModuleHost::attach(nullptr);
    rootView.reset();
    injector().reset();
    return status ? status : code;
}
