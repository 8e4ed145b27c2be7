#include "app/StartUp.h"

#include "app/AppHolders.h"
#include "app/AppServices.h"
#include "state/HolderRegistry.h"
#include "platform/Platform.h"
#include "app/UserInterface.h"
#include "app/WindowPlacement.h"
#include "BuildConfig.h"
#include "utilities/Console.h"
#include "store/LocalStore.h"
#include "store/StoreRecovery.h"
#include "store/RecordLayouts.h"
#include "store/StoreError.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

namespace {

struct Options {
    bool selfTest = false;
};

// Reads the command line; prints the reason and answers nothing for bad input.
std::optional<Options> parseOptions(const QGuiApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tessaria: Ablesung und Heizkostenabrechnung"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption formFactor(QStringLiteral("form-factor"),
                                        QStringLiteral("Behave as a phone, tablet, desktop or windows device."),
                                        QStringLiteral("phone|tablet|desktop|windows"));
    const QCommandLineOption selfTest(QStringLiteral("self-test"),
                                      QStringLiteral("Load the user interface and quit after the first frame."));
    parser.addOptions({formFactor, selfTest});
    parser.process(app);

    if (parser.isSet(formFactor)) {
        const auto chosen = platform::parseFormFactor(parser.value(formFactor));
        if (!chosen) {
            console::print(QStringLiteral("Unknown form factor \"%1\": use phone, tablet, desktop or windows.")
                               .arg(parser.value(formFactor)));
            return std::nullopt;
        }
        platform::setFormFactor(*chosen);
    }
    return Options{parser.isSet(selfTest)};
}

// The local store lives in the app's data folder, readable by its owner only.
QString localStorePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/tessaria.db");
}

} // namespace

int startUp(int argc, char *argv[])
{
    // UI errors are printed and the app carries on.
    console::installMessageHandler();

    // The web view of the statistics page draws through Qt WebEngine where the
    // build has Qt WebView, which needs shared OpenGL contexts from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tessaria"));
    QGuiApplication::setApplicationName(QStringLiteral("Tessaria"));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(buildconfig::appVersion));

    const auto options = parseOptions(app);
    if (!options)
        return 2;

    std::unique_ptr<LocalStore> store;
    QString storeNotice;
    try {
        StoreRecovery::Opened opened = StoreRecovery::open(localStorePath(), {globals::offlineQueueCollection},
                                                           QDateTime::currentDateTime());
        store = std::move(opened.store);
        storeNotice = opened.notice;
        registerRecordLayouts(*store);
    } catch (const StoreError &error) {
        console::print(QString::fromUtf8(error.what()));
        return 1;
    }

    if (const auto failure = SharedPref::init()) {
        console::print(*failure);
        return 1;
    }

    AppServices services(*store);

    HolderRegistry registry;
    HolderRegistry::setCurrent(&registry);
    addAppHolders(registry);

    QQmlApplicationEngine engine;
    prepareUserInterface(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] {
        console::print(QStringLiteral("The user interface could not be loaded."));
        QCoreApplication::exit(1);
    }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tessaria/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        console::print(QStringLiteral("The user interface has no window."));
        return 1;
    }
    placeWindow(window);
    if (!storeNotice.isEmpty()) {
        // Told once the first frame is up, so that the message host listens.
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [storeNotice] { showErrorToast(storeNotice); },
                         Qt::SingleShotConnection);
    }

    if (options->selfTest) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            console::print(QStringLiteral("Self-test: first frame drawn."));
            QCoreApplication::quit();
        }, Qt::QueuedConnection);
    }
    const int exitCode = app.exec();
    SharedPref::close();
    return exitCode;
}
