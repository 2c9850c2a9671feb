// Every QML file of the checkout loads in a QML engine set up as the module sets up its own: a
// module that is not installed, a type that does not exist or a syntax error fails here, naming
// the file, instead of on a rider's phone. Views of the module are loaded from the module's
// resources, where the module finds them; the tests' own QML from the checkout.

#include "presentation/app_shell.h"
#include "support/source_path.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

const QString kModuleRoot = QStringLiteral(":/Corvela/Ride/");

QStringList qmlFilesUnder(const QString &relativeFolder)
{
    const QString root = test::sourcePath(relativeFolder);
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(test::sourcePath({})).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Where the module's engine finds a source file: src/<path> is compiled in as the module's <path>.
QUrl urlOf(const QString &relative)
{
    if (relative.startsWith(QLatin1String("src/")))
        return QUrl(QStringLiteral("qrc") + kModuleRoot + relative.mid(4));
    return QUrl::fromLocalFile(test::sourcePath(relative));
}

// Warnings the engine prints while an object is made (a failed binding, an unknown property).
QStringList *g_warnings = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg)
        g_warnings->append(message);
}

} // namespace

class QmlFilesTest : public QObject
{
    Q_OBJECT

    QQmlEngine *engine = nullptr;
    std::unique_ptr<AppShell> shell;

private Q_SLOTS:
    void initTestCase()
    {
        engine = new QQmlEngine(this);
        shell = std::make_unique<AppShell>(Language::en);
        shell->install(*engine);
    }

    void everyFileLoads_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = qmlFilesUnder(QStringLiteral("src")) + qmlFilesUnder(QStringLiteral("tests"));
        QVERIFY(!files.isEmpty());
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void everyFileLoads()
    {
        QFETCH(QString, file);
        const QUrl url = urlOf(file);
        if (url.scheme() == QLatin1String("qrc"))
            QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()),
                     qPrintable(file + QStringLiteral(" is not part of the module")));

        QQmlComponent component(engine, url);
        QTRY_VERIFY(!component.isLoading());
        QVERIFY2(component.isReady(), qPrintable(file + QStringLiteral(":\n") + component.errorString()));

        // A view that needs its controller (a required property) is made by its own view test with a
        // real one; every other file is made here too, so a failing binding shows as well.
        QStringList warnings;
        g_warnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        std::unique_ptr<QObject> object(component.create());
        qInstallMessageHandler(previous);
        g_warnings = nullptr;

        const auto needsController = [&] {
            const QList<QQmlError> errors = component.errors();
            return !errors.isEmpty() && std::all_of(errors.begin(), errors.end(), [](const QQmlError &e) {
                return e.description().contains(QLatin1String("Required property"));
            });
        };
        if (!object && needsController())
            return;
        QVERIFY2(object, qPrintable(file + QStringLiteral(":\n") + component.errorString()));
        QVERIFY2(warnings.isEmpty(), qPrintable(file + QStringLiteral(":\n") + warnings.join(QLatin1Char('\n'))));
    }

    // The check above must be able to fail: a missing module, an unknown type and a syntax error.
    void brokenFilesFail_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("message");
        QTest::newRow("module not installed") << QByteArray("import Qt.labs.nothere\nimport QtQuick\nItem {}")
                                              << QStringLiteral("module \"Qt.labs.nothere\" is not installed");
        QTest::newRow("unknown type") << QByteArray("import QtQuick\nimport Corvela.Ride\nNoSuchWidget {}")
                                      << QStringLiteral("NoSuchWidget is not a type");
        QTest::newRow("syntax error") << QByteArray("import QtQuick\nItem { width: }")
                                      << QStringLiteral("broken.qml:2 Expected token");
    }

    void brokenFilesFail()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, message);
        QQmlComponent component(engine);
        component.setData(qml, QUrl(QStringLiteral("file:///broken.qml")));
        QVERIFY(component.isError());
        QVERIFY2(component.errorString().contains(message), qPrintable(component.errorString()));
    }
};

QTEST_MAIN(QmlFilesTest)
#include "test_qml_files.moc"
