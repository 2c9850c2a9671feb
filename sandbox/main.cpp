// corvela-sandbox: the stand-in back ends on 127.0.0.1.
//   corvela-sandbox [--port N] [--settings-out FILE] [--fixtures DIR]
// Port 0 (the default) picks a free port. The first line printed is
// "corvela-sandbox listening on http://127.0.0.1:<port>".

#include "sandbox_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Exit code 2 means a bad port; 1 means the server could not listen, the settings file could not
// be written or an exception was caught. Otherwise the event loop's code is returned.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvela-sandbox"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in ride API, geo gateway, places service and ETA estimator."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 = any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption settingsOption(QStringLiteral("settings-out"),
                                            QStringLiteral("Write a module settings file pointing at this server."),
                                            QStringLiteral("file"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                            QStringLiteral("Read fixtures from this folder."), QStringLiteral("dir"));
    parser.addOptions({portOption, settingsOption, fixturesOption});
    // process() ends the program itself on --help or an unknown option.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // The range check protects the cast to quint16 below, which would wrap 65536 to 0 and so ask
    // for any free port.
    if (!ok || port > 65535) {
        std::fprintf(stderr, "corvela-sandbox: invalid port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    try {
        corvela::sandbox::SandboxServer server(parser.value(fixturesOption));
        if (server.start(quint16(port)) == 0) {
            std::fprintf(stderr, "corvela-sandbox: cannot listen on 127.0.0.1:%u\n", port);
            return 1;
        }
        // Comes after start(), since with port 0 the real port is known only then, and before the
        // address is printed, so a caller waiting for that line finds the file complete. Leaving
        // this block closes the file.
        if (parser.isSet(settingsOption)) {
            QFile file(parser.value(settingsOption));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(server.settingsJson()) < 0) {
                std::fprintf(stderr, "corvela-sandbox: cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
        std::printf("corvela-sandbox listening on %s\n", qPrintable(server.baseUrl()));
        std::printf("token %s refresh_token %s\n", qPrintable(server.backend().currentToken()),
                    qPrintable(server.backend().currentRefreshToken()));
        // Output to a pipe is buffered and exec() blocks, so without the flush a waiting caller
        // might not see the address.
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "corvela-sandbox: %s\n", e.what());
        return 1;
    }
}
