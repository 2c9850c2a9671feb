// The C interface of include/corvela/ride_module.h.

#include "corvela/ride_module.h"

#include "config/settings.h"
#include "core/async/detached.h"
#include "core/logger.h"
#include "core/platform/app_lifecycle.h"
#include "data/datasources/local/app_database.h"
#include "data/datasources/remote/http_client.h"
#include "injector/injector.h"
#include "main.h"
#include "platform_channel/host_contacts_service.h"
#include "platform_channel/host_location_service.h"
#include "platform_channel/method_codec.h"
#include "platform_channel/module_host.h"
#include "platform_channel/native_host_connection.h"
#include "presentation/app_theme.h"
#include "presentation/quick_root_view.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using namespace corvela;

// One run of the module: from corvela_module_start to its end.
struct Run
{
    // ModuleHost shares it while attached; endRun() compares the pointers to tell whether the
    // attached connection is this run's.
    std::shared_ptr<NativeHostConnection> connection;
    std::shared_ptr<QuickRootView> rootView;
};

// The one run whose release was put off to the next loop turn; empty when none waits.
std::optional<Run> &pendingTeardown()
{
    static std::optional<Run> run;
    return run;
}

// The record store of the last run, while store calls of that run are still finishing.
std::weak_ptr<AppDatabase> &previousStore()
{
    static std::weak_ptr<AppDatabase> store;
    return store;
}

// Releases what a run holds: its window with the screens and state holders first, then the
// registry (configuration and credentials, the HTTP client with its network thread, the record
// store with its writer thread, the preferences).
void release(Run run)
{
    // Noted before the registry lets go of the store. The reference is weak, so it keeps nothing
    // open itself and expires once the last store call still finishing drops its share.
    if (injector().isRegistered<AppDatabase>())
        previousStore() = injector().get<AppDatabase>();
    run.rootView.reset();
    injector().reset();
    run.connection.reset();
}

// A store call of the last run that was on the store's thread when the run ended keeps the store
// open until its answer has been delivered on the loop; the next run opens the same file, so it
// waits for that (a few milliseconds, bounded).
void waitForPreviousStore()
{
    QDeadlineTimer deadline(3000);
    // Each round turns the event loop for about 5 ms, because the answers being waited for are
    // delivered on that loop; a plain sleep would hold them back. After 3000 ms the wait gives up,
    // logs it and lets the start go on.
    while (!previousStore().expired() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!previousStore().expired())
        Logger::error(QStringLiteral("Error"), QStringLiteral("the previous run still holds the record store"));
}

// The slot is emptied before the release begins, so a repeated call finds nothing to do. That
// happens when corvela_module_create() releases the run first and the queued call arrives
// afterwards.
void finishPendingTeardown()
{
    if (auto run = std::exchange(pendingTeardown(), std::nullopt))
        release(std::move(*run));
}

// Set only by corvela_app_create(); stays null when the host made the Qt application itself.
std::unique_ptr<QGuiApplication> &ownApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    return app;
}

// The one module that may exist at a time; corvela_module_create() refuses another until
// corvela_module_destroy() clears this.
corvela_module *&currentModule()
{
    static corvela_module *module = nullptr;
    return module;
}

} // namespace

// The host's choices for the module, kept apart from the run so that they can be made before
// corvela_module_start() and hold again after a restart.
struct corvela_module
{
    corvela_host_callbacks callbacks;
    // Present from a successful start until endRun(); calls that need a running module test it.
    std::optional<Run> run;
    QSize windowSize{390, 844};
    qreal topInset = 0;
    qreal bottomInset = 0;
    // Text that has already been parsed once without error; absent when the host gave none.
    std::optional<QByteArray> settingsJson;
    // An absolute path, or empty to keep the settings' own dataDir.
    QString dataFolder;
    int32_t hostDevice = 0; // CORVELA_DEVICE_* the host answers itself
};

namespace {

// Ends the module's run, if any: nothing reaches the host from then on. The release happens now,
// or on the next loop turn when the host ends the module from inside one of its own callbacks
// (the module's code that called the host is still on the stack then).
void endRun(corvela_module &module)
{
    if (!module.run)
        return;
    // The run is taken out of the module before anything shuts down, so a host call arriving
    // meanwhile sees a stopped module and a nested endRun() returns at once.
    Run run = std::move(*module.run);
    module.run.reset();
    if (ModuleHost::connection() == run.connection)
        ModuleHost::attach(nullptr);
    // Whatever waits on the host or the network finishes now, while everything it uses exists.
    run.connection->shutDown();
    if (injector().isRegistered<HttpClient>())
        injector().get<HttpClient>()->shutDown();
    // Hidden here so that the window leaves the screen at once even when the release has to wait.
    if (QQuickWindow *window = run.rootView->window())
        window->hide();
    AppLifecycle::instance().clearHostState();
    // The slot holds a single run, so one still waiting there is released before this one may take
    // its place.
    finishPendingTeardown();
    // Putting the release off needs an application whose loop can deliver the queued call; without
    // one it happens right here.
    if (NativeHostConnection::inHostCallback() && QCoreApplication::instance()) {
        pendingTeardown() = std::move(run);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &finishPendingTeardown, Qt::QueuedConnection);
        return;
    }
    release(std::move(run));
}

} // namespace

extern "C" {

// Refuses when an application exists already, the host's own included, since Qt allows one per
// process. QGuiApplication keeps a reference to `*argc` and uses `argv`, so both must stay valid
// as long as the application does.
int32_t corvela_app_create(int *argc, char **argv)
{
    if (!argc || QCoreApplication::instance())
        return CORVELA_ERR_INVALID_ARGUMENT;
    ownApplication() = std::make_unique<QGuiApplication>(*argc, argv);
    return CORVELA_OK;
}

// Blocks until corvela_app_quit() and returns the code given there.
int32_t corvela_app_exec(void)
{
    return QCoreApplication::instance() ? QCoreApplication::exec() : CORVELA_ERR_INVALID_ARGUMENT;
}

// Turns the loop for a limited time and comes back, without ending an outer loop. A negative time
// counts as 0.
void corvela_app_run_for(int32_t milliseconds)
{
    if (!QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

// Has an effect only while the main loop runs; corvela_app_exec() then returns `code`.
void corvela_app_quit(int32_t code)
{
    QCoreApplication::exit(code);
}

void corvela_app_destroy(void)
{
    // The queued release would not come any more once the loop has ended, so it is made here,
    // while the application still exists.
    finishPendingTeardown();
    // What the module handed to deleteLater goes with the loop's last turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ownApplication().reset();
}

// Both callbacks are required, and the application must be a QGuiApplication because the module
// shows a window. The callback table is copied, so the caller's need not outlive the call.
corvela_module *corvela_module_create(const corvela_host_callbacks *callbacks)
{
    if (!callbacks || !callbacks->invoke_method || !callbacks->close_module ||
        !qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || currentModule())
        return nullptr;
    // A module destroyed from inside a host callback may have left its run waiting; the registry
    // is emptied of it before a new module begins.
    finishPendingTeardown();
    currentModule() = new corvela_module{*callbacks, std::nullopt, {390, 844}, 0, 0, std::nullopt, {}, 0};
    return currentModule();
}

// A run in progress is ended first, so a second call restarts the module. Settings, host services
// and the connection are all in place before corvela::main() begins. CORVELA_OK says that start-up
// was launched, not that it has finished, since it runs on as a detached coroutine.
int32_t corvela_module_start(corvela_module *module)
{
    if (!module)
        return CORVELA_ERR_INVALID_ARGUMENT;
    endRun(*module);
    finishPendingTeardown();
    waitForPreviousStore();

    // When the host gave neither, the current settings stay untouched; a folder alone is put on
    // top of them.
    if (module->settingsJson || !module->dataFolder.isEmpty()) {
        try {
            Settings settings = module->settingsJson
                                    ? Settings::loadText(*module->settingsJson, QStringLiteral("the host's settings"))
                                    : Settings::current();
            // The folder wins over a dataDir in the host's JSON, whichever of the two was set
            // last.
            if (!module->dataFolder.isEmpty())
                settings.dataDir = module->dataFolder;
            Settings::setCurrent(settings);
        } catch (const SettingsError &e) {
            // The earlier run has already ended here, so a failure leaves the module stopped.
            Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
            return CORVELA_ERR_INVALID_ARGUMENT;
        }
    }

    // The phone's services the host answers itself, before start-up fills in the module's own.
    if (module->hostDevice & CORVELA_DEVICE_LOCATION)
        injector().registerSingleton<LocationService>(std::make_shared<HostLocationService>());
    if (module->hostDevice & CORVELA_DEVICE_CONTACTS)
        injector().registerSingleton<ContactsService>(std::make_shared<HostContactsService>());

    Run run{std::make_shared<NativeHostConnection>(module->callbacks),
            std::make_shared<QuickRootView>(injector(), module->windowSize)};
    // Insets reported before the start are kept in the module and reach the new view here.
    run.rootView->setSafeArea(module->topInset, module->bottomInset);
    ModuleHost::attach(run.connection, run.rootView);
    // Stored before start-up is launched, so that host calls made while it works find the run.
    module->run = std::move(run);
    startDetached(corvela::main());
    return CORVELA_OK;
}

// Null is ignored. A run whose release is put off lives in pendingTeardown(), not in the module,
// so deleting the module does not cut it short.
void corvela_module_destroy(corvela_module *module)
{
    if (!module)
        return;
    endRun(*module);
    if (currentModule() == module)
        currentModule() = nullptr;
    delete module;
}

// The scale belongs to the process, not to `module`, and so outlasts it. A refused value leaves
// the former one in force.
int32_t corvela_module_set_text_scale(corvela_module *module, double scale)
{
    if (!module || !corvela::AppTheme::setTextScale(scale))
        return CORVELA_ERR_INVALID_ARGUMENT;
    return CORVELA_OK;
}

// Read at the next start; a run in progress keeps its folder. The folder and its missing parents
// are made now, so an unusable path is refused here.
int32_t corvela_module_set_data_folder(corvela_module *module, const char *path)
{
    if (!module || !path || !*path)
        return CORVELA_ERR_INVALID_ARGUMENT;
    const QString folder = QDir::cleanPath(QString::fromUtf8(path));
    if (!QDir().mkpath(folder)) {
        Logger::error(QStringLiteral("Error"), QStringLiteral("cannot make the data folder %1").arg(folder));
        return CORVELA_ERR_INVALID_ARGUMENT;
    }
    // A relative path is resolved now, so a later change of the working directory does not move
    // the data.
    module->dataFolder = QDir(folder).absolutePath();
    return CORVELA_OK;
}

// Parsed here only to refuse bad text early: the result is dropped, and corvela_module_start()
// parses the kept text again. Refused text leaves the earlier settings in place.
int32_t corvela_module_set_settings(corvela_module *module, const char *json, size_t size)
{
    if (!module || !json)
        return CORVELA_ERR_INVALID_ARGUMENT;
    const QByteArray text(json, qsizetype(size));
    try {
        Settings::loadText(text, QStringLiteral("the host's settings"));
    } catch (const SettingsError &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return CORVELA_ERR_INVALID_ARGUMENT;
    }
    module->settingsJson = text;
    return CORVELA_OK;
}

// Applies to the running view at once and is remembered for later runs.
int32_t corvela_module_set_window_size(corvela_module *module, int32_t width, int32_t height)
{
    if (!module || width <= 0 || height <= 0)
        return CORVELA_ERR_INVALID_ARGUMENT;
    module->windowSize = QSize(width, height);
    if (module->run)
        module->run->rootView->resize(module->windowSize);
    return CORVELA_OK;
}

// Converted to QWindow before it becomes a plain pointer, so the host must cast it back to exactly
// QWindow. The run's root view keeps the window; the host must not delete it.
void *corvela_module_window(corvela_module *module)
{
    if (!module || !module->run)
        return nullptr;
    return static_cast<QWindow *>(module->run->rootView->window());
}

int32_t corvela_module_set_safe_area(corvela_module *module, double top, double bottom)
{
    // NaN passes both "< 0" tests, as its comparisons are false, hence the separate check for
    // finite values.
    if (!module || !std::isfinite(top) || !std::isfinite(bottom) || top < 0 || bottom < 0)
        return CORVELA_ERR_INVALID_ARGUMENT;
    module->topInset = top;
    module->bottomInset = bottom;
    if (module->run)
        module->run->rootView->setSafeArea(top, bottom);
    return CORVELA_OK;
}

// The answer is a flag, not an error code: 0 means that nothing handled the step back, also when
// no run exists.
int32_t corvela_module_back(corvela_module *module)
{
    if (!module || !module->run)
        return 0;
    return module->run->rootView->handleBack() ? 1 : 0;
}

// Kept in AppLifecycle rather than in `module`. Ending a run clears it, so after a restart the
// host has to report it again.
int32_t corvela_module_set_foreground(corvela_module *module, int32_t foreground)
{
    if (!module)
        return CORVELA_ERR_INVALID_ARGUMENT;
    AppLifecycle::instance().setHostState(foreground ? Qt::ApplicationActive : Qt::ApplicationSuspended);
    return CORVELA_OK;
}

// An unknown bit refuses the whole call, and 0 leaves every service to the module. The choice is
// read at the next start.
int32_t corvela_module_use_host_device(corvela_module *module, int32_t services)
{
    if (!module || (services & ~(CORVELA_DEVICE_LOCATION | CORVELA_DEVICE_CONTACTS)))
        return CORVELA_ERR_INVALID_ARGUMENT;
    module->hostDevice = services;
    return CORVELA_OK;
}

int32_t corvela_module_call(corvela_module *module, const char *method, const uint8_t *arguments, size_t arguments_size,
                            corvela_reply_fn reply, void *reply_context)
{
    // Null arguments are accepted with a size of 0, meaning an empty argument; a reply function is
    // required.
    if (!module || !method || (!arguments && arguments_size > 0) || !reply || !module->run)
        return CORVELA_ERR_INVALID_ARGUMENT;
    // A view, not a copy: the host's buffer must stay valid at least until callFromHost() returns.
    const QByteArrayView bytes(reinterpret_cast<const char *>(arguments), qsizetype(arguments_size));
    return module->run->connection->callFromHost(QString::fromUtf8(method), bytes, reply, reply_context);
}

int32_t corvela_version(void)
{
    return CORVELA_VERSION;
}

// Decodes the bytes and drops the value, so the codec's own error code is the whole answer. Needs
// neither a module nor a run.
int32_t corvela_check_encoding(const uint8_t *data, size_t size)
{
    if (!data && size > 0)
        return CORVELA_ERR_INVALID_ARGUMENT;
    try {
        corvela::decodeMethodValue(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        return CORVELA_OK;
    } catch (const corvela::MethodCodecError &e) {
        return e.code();
    }
}

// One handler serves the whole process and receives every Qt message, not just the module's. Null
// brings back Qt's default handler.
void corvela_set_log_handler(corvela_log_fn handler, void *context)
{
    static corvela_log_fn s_handler = nullptr;
    static void *s_context = nullptr;
    s_handler = handler;
    s_context = context;
    if (!handler) {
        qInstallMessageHandler(nullptr);
        return;
    }
    // Qt takes a plain function pointer, so the lambda can capture nothing and reads the handler
    // and context from the statics.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &where, const QString &message) {
        if (!s_handler)
            return;
        // Critical and fatal messages both fall through to CORVELA_LOG_ERROR.
        const int32_t level = type == QtDebugMsg     ? CORVELA_LOG_DEBUG
                              : type == QtInfoMsg    ? CORVELA_LOG_INFO
                              : type == QtWarningMsg ? CORVELA_LOG_WARNING
                                                     : CORVELA_LOG_ERROR;
        // The text is a temporary that ends with this statement, so a handler that keeps it must
        // copy it.
        s_handler(s_context, level, where.category ? where.category : "default", message.toUtf8().constData());
    });
}

void corvela_set_logging(int32_t records, int32_t traffic)
{
    Logger::enable(records != 0, traffic != 0);
}

} // extern "C"
