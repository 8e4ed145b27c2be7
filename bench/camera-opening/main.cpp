// The app as a user starts it, tapping "QR-Login" on the login screen: main() is the app's;
// a driver, made when the application object is, waits for the login screen, taps the
// button and prints the milliseconds until the camera module's scanner host is in the
// window ("open_ms=…"), then quits. Run it as a phone (`--form-factor phone`), which has the
// button. With TESSARIA_BENCH_PRELOADED=1 it loads the camera module's libraries before the
// tap, as if the executable linked them: the floor of the measure.
#include "app/StartUp.h"
#include "platform/FeatureModules.h"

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

// Loads the camera module's library and plugin, so that their loading is not timed.
bool preloadCamera()
{
    const QDir folder(FeatureModules::moduleFolder() + QStringLiteral("/Tessaria/Camera"));
    for (const char *library : {"libtessaria_camera.so", "libtessaria_cameraplugin.so"}) {
        QLibrary loaded(folder.filePath(QString::fromLatin1(library)));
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
            std::fputs("The login screen's QR-Login button never showed.\n", stderr);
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
        QQuickItem *button = window ? findItem(window->contentItem(), QStringLiteral("qrLoginButton")) : nullptr;
        if (!button)
            return;
        m_tick.stop();
        if (qEnvironmentVariableIntValue("TESSARIA_BENCH_PRELOADED") == 1 && !preloadCamera()) {
            QCoreApplication::exit(1);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // Without a camera the host stays hidden: the module's scanner says so instead.
        while (!findItem(window->contentItem(), QStringLiteral("scannerHost"), true) && clock.elapsed() < 30000)
            QCoreApplication::processEvents();
        std::printf("open_ms=%.3f\n", double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QTimer m_tick;
};

void startDriver()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        new Driver(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

int main(int argc, char *argv[])
{
    return startUp(argc, argv);
}
