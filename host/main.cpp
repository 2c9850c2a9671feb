// corvela-host: the development host app. Opens the module in a phone-sized window, answers
// every host method from a profile and prints each host call as one JSON line.
//
//   corvela-host [--profile FILE] [--language CODE] [--unattended] [--quick-booking FILE]
//                [--offscreen] [--screenshot FILE] [--after MS]
//                [--journey FILE] [--sandbox [--fixtures DIR]] [--data DIR] [--first-frame-with NAME]...
//                [--text-scale F] [--size WxH] [--insets T,B] [--pictures DIR]   (--help lists them)
//
// --journey runs a scripted journey (host/journeys/README.md) and exits with its result;
// --sandbox starts the stand-in back end in this process on a free port (with the fixtures of
// --fixtures DIR, otherwise its own); --data keeps the module's store, preferences and caches in
// DIR (without it every run gets a fresh temporary one, removed at its end); --language hands over
// that language instead of the profile's; --first-frame-with prints one line at the first
// frame that shows every NAME (bench_startup); --text-scale plays a phone whose system text size
// is F times the normal one (1.5 for the largest the views are checked at); --size sets the
// window's logical size (390x844 otherwise); --insets plays a phone whose status bar covers the
// top T and whose home indicator the bottom B logical pixels: the host draws both bands and the
// module keeps its headers and bottom bars clear of them; --pictures names the folder for a
// journey's screenshots (by default journeys/ in the build folder, never the checkout).

#include "main.h"
#include "config/settings.h"
#include "core/async/detached.h"
#include "core/platform/fixed_contacts_service.h"
#include "core/platform/fixed_location_service.h"
#include "data_folder.h"
#include "first_frame_probe.h"
#include "injector/injector.h"
#include "journey_runner.h"
#include "phone_frame.h"
#include "platform_channel/module_host.h"
#include "presentation/app_theme.h"
#include "presentation/quick_root_view.h"
#include "profile_host.h"
#include "safe_area_bands.h"
#include "sandbox_control.h"
#include "sandbox_server.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// Stages the sandbox as the profile asks, then starts the module.
QCoro::Task<> prepareAndStart(Json orderStatus, host::SandboxControl &sandbox)
{
    if (!orderStatus.is_null()) {
        const QString id = QString::fromStdString(orderStatus["order_id"].get<std::string>());
        try {
            QCoro::Task<Json> staging = sandbox.post(
                QStringLiteral("/__sandbox/orders/%1/status").arg(QString::fromUtf8(QUrl::toPercentEncoding(id))),
                Json{{"status", orderStatus["status"]}});
            co_await staging;
            host::ProfileHost::print(Json{
                {"event", "sandboxOrderStatus"}, {"order_id", id.toStdString()}, {"status", orderStatus["status"]}});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "corvela-host: cannot stage the sandbox: %s\n", e.what());
        }
    }
    auto running = corvela::main();
    co_await running;
}

// The value of `--name VALUE` before the application parses its arguments, or nothing.
std::optional<QByteArray> earlyOption(int argc, char *argv[], const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    // The platform and the data folders are chosen before the application exists; the help needs
    // no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--offscreen") == 0 || std::strcmp(argv[i], "--help") == 0 ||
            std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help-all") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each run starts from an empty phone unless --data names the folder to keep.
    std::optional<QTemporaryDir> freshData;
    if (const auto dir = earlyOption(argc, argv, "--data")) {
        host::useDataFolder(QFile::decodeName(*dir));
    } else {
        freshData.emplace();
        if (!freshData->isValid()) {
            std::fprintf(stderr, "corvela-host: cannot make a data folder\n");
            return 2;
        }
        host::useDataFolder(freshData->path());
    }

    QGuiApplication app(argc, argv);
    host::nameApplication();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development host of the Corvela Ride module."));
    parser.addHelpOption();
    const QCommandLineOption profileOption(QStringLiteral("profile"), QStringLiteral("Host profile JSON."),
                                           QStringLiteral("file"),
                                           QStringLiteral(CORVELA_HOST_PROFILE_DIR "/default.json"));
    const QCommandLineOption unattendedOption(
        QStringLiteral("unattended"),
        QStringLiteral("Answer the payment picker from the profile instead of a window."));
    const QCommandLineOption quickBookingOption(
        QStringLiteral("quick-booking"),
        QStringLiteral("Send \"quickBooking\" with this file's JSON (null or a list of locations)."),
        QStringLiteral("file"));
    const QCommandLineOption offscreenOption(QStringLiteral("offscreen"), QStringLiteral("Render without a display."));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"), QStringLiteral("Save the window as PNG and exit."), QStringLiteral("file"));
    const QCommandLineOption afterOption(QStringLiteral("after"), QStringLiteral("Milliseconds before the screenshot."),
                                         QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption journeyOption(QStringLiteral("journey"),
                                           QStringLiteral("Run this journey and exit with its result."),
                                           QStringLiteral("file"));
    const QCommandLineOption sandboxOption(
        QStringLiteral("sandbox"), QStringLiteral("Start the sandbox back end in this process on a free port."));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                            QStringLiteral("Fixture folder of the sandbox started by --sandbox."),
                                            QStringLiteral("dir"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Folder for the module's store, preferences and caches, kept between runs (without it, a "
                       "fresh folder for this run only)."),
        QStringLiteral("dir"));
    const QCommandLineOption firstFrameOption(
        QStringLiteral("first-frame-with"),
        QStringLiteral("Print a line at the first frame showing this accessible name or text (repeatable)."),
        QStringLiteral("name"));
    const QCommandLineOption textScaleOption(QStringLiteral("text-scale"),
                                             QStringLiteral("The phone's text size as a factor (0.5 to 3)."),
                                             QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QStringLiteral("The language the host hands over (\"vi\" or \"en\"), instead of the profile's."),
        QStringLiteral("code"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("The window's logical size."),
                                        QStringLiteral("WxH"), QStringLiteral("390x844"));
    const QCommandLineOption insetsOption(
        QStringLiteral("insets"),
        QStringLiteral("The status bar's and the home indicator's heights, drawn over the module."),
        QStringLiteral("T,B"), QStringLiteral("0,0"));
    const QCommandLineOption picturesOption(
        QStringLiteral("pictures"),
        QStringLiteral("Folder for a journey's screenshots with a relative name (default " CORVELA_HOST_PICTURES_DIR
                       ")."),
        QStringLiteral("dir"), QStringLiteral(CORVELA_HOST_PICTURES_DIR));
    parser.addOptions({profileOption, unattendedOption, quickBookingOption, offscreenOption, screenshotOption,
                       afterOption, journeyOption, sandboxOption, fixturesOption, dataOption, firstFrameOption,
                       textScaleOption, languageOption, sizeOption, insetsOption, picturesOption});
    parser.process(app);
    if (bool ok = false; !AppTheme::setTextScale(parser.value(textScaleOption).toDouble(&ok)) || !ok) {
        std::fprintf(stderr, "corvela-host: --text-scale takes a factor from 0.5 to 3\n");
        return 2;
    }
    const QSize windowSize = host::parseSize(parser.value(sizeOption));
    if (windowSize.isEmpty()) {
        std::fprintf(stderr, "corvela-host: --size takes a width and height such as 360x640 (200 to 2000 each)\n");
        return 2;
    }
    const auto insets = host::parseInsets(parser.value(insetsOption));
    if (!insets) {
        std::fprintf(stderr, "corvela-host: --insets takes two heights such as 24,34 (0 to 200 each)\n");
        return 2;
    }

    std::optional<host::Journey> journey;
    if (parser.isSet(journeyOption)) {
        try {
            journey = host::loadJourney(parser.value(journeyOption));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "corvela-host: %s\n", e.what());
            return 2;
        }
    }

    std::unique_ptr<sandbox::SandboxServer> sandboxServer;
    std::optional<QTemporaryDir> sandboxDir;
    if (parser.isSet(sandboxOption)) {
        try {
            sandboxServer = std::make_unique<sandbox::SandboxServer>(parser.value(fixturesOption));
            sandboxDir.emplace();
            const QString settingsPath = sandboxDir->filePath(QStringLiteral("settings.json"));
            QFile settings(settingsPath);
            if (!sandboxDir->isValid() || sandboxServer->start(0) == 0 ||
                !settings.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                settings.write(sandboxServer->settingsJson()) < 0)
                throw std::runtime_error("cannot start the sandbox");
            settings.close();
            qputenv("CORVELA_SETTINGS", QFile::encodeName(settingsPath));
            Settings::setCurrent(Settings::load(settingsPath));
            host::ProfileHost::print(Json{{"event", "sandbox"}, {"url", sandboxServer->baseUrl().toStdString()}});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "corvela-host: %s\n", e.what());
            return 2;
        }
    }

    host::HostProfile profile;
    try {
        profile =
            host::HostProfile::load(journey && journey->profile ? *journey->profile : parser.value(profileOption));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "corvela-host: %s\n", e.what());
        return 2;
    }
    if (parser.isSet(languageOption)) {
        if (!profile.config.is_object()) {
            std::fprintf(stderr, "corvela-host: --language needs a profile with a configuration\n");
            return 2;
        }
        profile.config["language"] = parser.value(languageOption).toStdString();
    }
    host::SandboxControl sandboxControl(host::SandboxControl::rootOf(Settings::current()));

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
    const bool unattended = parser.isSet(unattendedOption) || parser.isSet(offscreenOption) || screenshot || journey;
    // A blinking cursor would be caught on or off in a picture, at random.
    if (screenshot || journey)
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    // A journey decides itself when to stop, also after the module closed.
    host::ProfileHost host(profile, unattended, [closeExits = !journey] {
        if (closeExits)
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });

    // The phone's services, registered before the module starts.
    injector().registerSingleton<LocationService>(std::make_shared<FixedLocationService>(profile.device));
    injector().registerSingleton<ContactsService>(std::make_shared<FixedContactsService>(profile.contacts));

    auto rootView = std::make_shared<QuickRootView>(injector(), windowSize);
    rootView->setSafeArea(insets->first, insets->second);
    std::optional<host::SafeAreaBands> bands;
    if (insets->first > 0 || insets->second > 0)
        bands.emplace(insets->first, insets->second, [&rootView] { return rootView->window(); });
    ModuleHost::attach(host.connection(), rootView);
    const auto start = [&] { startDetached(prepareAndStart(profile.sandboxOrderStatus, sandboxControl)); };

    std::unique_ptr<host::JourneyRunner> runner;
    if (journey) {
        for (const QString &method : journey->held)
            host.hold(method);
        // The journey answers the calls that it has answer steps for (the payment picker...).
        for (const host::JourneyStep &step : journey->steps) {
            if (step.kind == host::JourneyStep::Kind::answer)
                host.hold(step.target);
        }
        runner = std::make_unique<host::JourneyRunner>(
            *journey, host::JourneyEnvironment{host, sandboxControl, [&rootView] { return rootView->window(); }, start,
                                               parser.value(picturesOption)});
        // Begun once the event loop runs, so that its end can stop the loop.
        QTimer::singleShot(0, &app, [&runner] {
            startDetached([](host::JourneyRunner *r) -> QCoro::Task<> {
                QCoro::Task<int> running = r->run();
                const int result = co_await running;
                QCoreApplication::exit(result);
            }(runner.get()));
        });
    } else {
        start();
    }

    std::unique_ptr<host::FirstFrameProbe> firstFrame;
    if (parser.isSet(firstFrameOption))
        firstFrame = std::make_unique<host::FirstFrameProbe>(
            parser.values(firstFrameOption), [&rootView] { return rootView->window(); }, sinceMain);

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
    // A run may end while the module waits for a held call: it gets no answer, and finishes.
    host.endHeldCalls();
    // The module goes before the application it lives in.
    ModuleHost::attach(nullptr);
    firstFrame.reset();
    bands.reset();
    rootView.reset();
    injector().reset();
    runner.reset();
    sandboxServer.reset();
    // Qt hands some parts of what was just torn down to deleteLater (a Canvas gives up its painted
    // image and the painter still open on it that way); with the event loop over, nothing would
    // delete them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status ? status : code;
}
