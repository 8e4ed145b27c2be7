// The app as a user starts it, opening a feature module's screen from the login screen:
// main() is the app's; a driver, made when the application object is, waits for the login
// screen, taps the feature's control and prints the milliseconds until the module's screen
// is in the window ("open_ms=…"), then quits. TESSARIA_BENCH_FEATURE names the feature:
// "camera" taps "QR-Login" (run it as a phone, `--form-factor phone`, which has the button),
// "box" the box card of a build with the test flag. With TESSARIA_BENCH_PRELOADED=1 it loads
// the module's libraries before the tap, as if the executable linked them: the floor of the
// measure.
#include "app/StartUp.h"
#include "platform/FeatureModules.h"
#include "utilities/Globals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibrary>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// The item of that name below `root` (a shown one, unless `hiddenToo`).
QQuickItem *findItem(QQuickItem *root, const QString &name, bool hiddenToo = false)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && (hiddenToo || root->isVisible()))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name, hiddenToo))
            return found;
    }
    return nullptr;
}

// What is tapped, what shows when the module's screen is there, and the module.
struct Opening {
    QString control;
    QString screen;
    QString module; // its folder below Tessaria/ and its libraries' name
};

Opening opening()
{
    if (qEnvironmentVariable("TESSARIA_BENCH_FEATURE") == u"box")
        return {QStringLiteral("boxCard"), QStringLiteral("bleAdapterScreen"), QStringLiteral("Bluetooth")};
    // Without a camera the scanner host stays hidden: the module's scanner says so instead.
    return {QStringLiteral("qrLoginButton"), QStringLiteral("scannerHost"), QStringLiteral("Camera")};
}

// Loads the module's library and plugin (and what they link), so that their loading is not timed.
bool preload(const QString &module)
{
    const QDir folder(FeatureModules::moduleFolder() + QStringLiteral("/Tessaria/") + module);
    const QString name = module.toLower();
    for (const QString &library :
         {QStringLiteral("libtessaria_%1.so").arg(name), QStringLiteral("libtessaria_%1plugin.so").arg(name)}) {
        QLibrary loaded(folder.filePath(library));
        if (!loaded.load()) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.errorString()));
            return false;
        }
    }
    return true;
}

class Driver : public QObject
{
public:
    explicit Driver(QObject *parent) : QObject(parent)
    {
        connect(&m_tick, &QTimer::timeout, this, &Driver::step);
        m_tick.start(20);
        QTimer::singleShot(60000, this, [] {
            std::fputs("The login screen's control never showed.\n", stderr);
            QCoreApplication::exit(1);
        });
    }

private:
    void step()
    {
        QQuickWindow *window = nullptr;
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(candidate); quick && quick->isExposed())
                window = quick;
        }
        QQuickItem *button = window ? findItem(window->contentItem(), m_opening.control) : nullptr;
        if (!button)
            return;
        m_tick.stop();
        if (qEnvironmentVariableIntValue("TESSARIA_BENCH_PRELOADED") == 1 && !preload(m_opening.module)) {
            QCoreApplication::exit(1);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        while (!findItem(window->contentItem(), m_opening.screen, true) && clock.elapsed() < 30000)
            QCoreApplication::processEvents();
        std::printf("open_ms=%.3f\n", double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    const Opening m_opening = opening();
    QTimer m_tick;
};

void startDriver()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // The box area is reachable in builds with the test flag only.
    if (qEnvironmentVariable("TESSARIA_BENCH_FEATURE") == u"box")
        Globals::instance().setIsTest(true);
    new Driver(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

int main(int argc, char *argv[])
{
    return startUp(argc, argv);
}
