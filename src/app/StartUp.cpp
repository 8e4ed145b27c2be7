#include "app/StartUp.h"

#include "BuildConfig.h"
#include "app/AppHolders.h"
#include "app/AppServices.h"
#include "app/ReminderRun.h"
#include "app/UserInterface.h"
#include "app/WindowPlacement.h"
#include "platform/AppActivationService.h"
#include "platform/LocalNotifications.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "store/StoreError.h"
#include "store/StoreRecovery.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/NotificationHelper.h"
#include "utilities/SharedPref.h"

#include <QCommandLineParser>
#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString showReminderOption = QStringLiteral("show-reminder");

struct Options {
    bool selfTest = false;
    // Files named on the command line ("Open with"), as absolute paths.
    QStringList files;
};

// The timer's start of the app, which shows the reminder without a window, and so
// without a display: it must be known before the application object is made.
bool showsReminderOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--") + showReminderOption)
            return true;
    }
    return false;
}

// Reads the command line; prints the reason and answers nothing for bad input.
std::optional<Options> parseOptions(const QCoreApplication &app)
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
    const QCommandLineOption showReminder(
        showReminderOption, QStringLiteral("Show the monthly reading reminder without a window, then quit."));
    parser.addOptions({formFactor, selfTest, showReminder});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Meter files to upload."),
                                 QStringLiteral("[FILE...]"));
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
    QStringList files;
    for (const QString &file : parser.positionalArguments())
        files.append(QFileInfo(file).absoluteFilePath());
    return Options{parser.isSet(selfTest), files};
}

// The local store lives in the app's data folder, readable by its owner only.
QString localStorePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/tessaria.db");
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaria"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessaria"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildconfig::appVersion));
    // The installed desktop entry: the desktop shows its name and icon for the window.
    QGuiApplication::setDesktopFileName(platform::desktopFileId);
}

// Phones and tablets: the tap handler is in place before the first screen. Neither step
// asks the notification server anything, so the first frame does not wait for it; a
// service that cannot be prepared leaves the app without notifications, not without a start.
QCoro::Task<> prepareNotifications()
{
    try {
        // Whether a tap started the app does not change the first screen.
        co_await LocalNotifications::current().launchPayload();
        const NotificationOutcome outcome =
            co_await notificationHelper::initNotifications(LocalNotifications::current());
        if (!outcome.succeeded())
            console::print(QStringLiteral("Notifications unavailable: ") + outcome.failure);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception initNotifications: %1").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace

int startUp(int argc, char *argv[])
{
    // UI errors are printed and the app carries on.
    console::installMessageHandler();

    if (showsReminderOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        if (!parseOptions(app))
            return 2;
        return showReminderAndExit(app);
    }

    // The web view of the statistics page draws through Qt WebEngine where the
    // build has Qt WebView, which needs shared OpenGL contexts from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    nameApplication();

    const auto options = parseOptions(app);
    if (!options)
        return 2;

    // The store allows one app at a time: a later start hands its files over and ends.
    const QString instanceName = SingleInstance::nameFor(SharedPref::defaultPath());
    if (!options->selfTest && SingleInstance::handOver(instanceName, options->files)) {
        console::print(QStringLiteral("Handed to the running app: ") + options->files.join(u','));
        return 0;
    }

    std::unique_ptr<LocalStore> store;
    QString storeNotice;
    try {
        StoreRecovery::Opened opened =
            StoreRecovery::open(localStorePath(), {globals::offlineQueueCollection}, QDateTime::currentDateTime());
        store = std::move(opened.store);
        storeNotice = opened.notice;
        registerRecordLayouts(*store);
    } catch (const StoreError &error) {
        console::print(QString::fromUtf8(error.what()));
        return 1;
    }

    std::unique_ptr<AppActivationService> activation;
    if (platform::isMobile()) {
        QCoro::waitFor(prepareNotifications());
        activation = std::make_unique<AppActivationService>(QDBusConnection::sessionBus());
    }

    // A settings file that cannot be read is set aside and start-up goes on with defaults:
    // the offline queue lives in the store and survives it.
    const SharedPref::Opened settings =
        SharedPref::initOrSetAside(SharedPref::defaultPath(), QDateTime::currentDateTime());
    if (settings.failure) {
        console::print(*settings.failure);
        return 1;
    }
    if (!settings.notice.isEmpty())
        storeNotice = storeNotice.isEmpty() ? settings.notice : storeNotice + u'\n' + settings.notice;

    AppServices services(*store);

    HolderRegistry registry;
    HolderRegistry::setCurrent(&registry);
    addAppHolders(registry);
    services.reportQueueTo(*registry.get<SavedPostsCubit>());

    // Files from the command line and from later starts wait in FileCubit; the command
    // line's once the interface runs, so that a refusal reaches the user.
    auto *fileCubit = registry.get<FileCubit>();
    SingleInstance instance(instanceName);
    if (!options->selfTest && instance.listen())
        QObject::connect(&instance, &SingleInstance::filesReceived, fileCubit, &FileCubit::receiveSharedFiles);
    QMetaObject::invokeMethod(
        fileCubit, [fileCubit, files = options->files] { fileCubit->receiveSharedFiles(files); }, Qt::QueuedConnection);

    QQmlApplicationEngine engine;
    prepareUserInterface(engine);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] {
            console::print(QStringLiteral("The user interface could not be loaded."));
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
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
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, [storeNotice] { showErrorToast(storeNotice); },
            Qt::SingleShotConnection);
    }

    if (options->selfTest) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                console::print(QStringLiteral("Self-test: first frame drawn."));
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    const int exitCode = app.exec();
    SharedPref::close();
    return exitCode;
}
