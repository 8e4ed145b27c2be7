#pragma once

// The reading service set-up with the app's interface on top: the holders, a QML engine
// prepared as the app prepares its own, and a window in which a benchmark makes one of
// the app's screens.
#include "BenchService.h"
#include "api/DetermineState.h"
#include "app/AppHolders.h"
#include "app/UserInterface.h"
#include "state/HolderRegistry.h"
#include "utilities/Globals.h"
#include "views/lists/ListHolder.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <memory>

namespace bench {

struct ScreenSetup : ServiceSetup {
    HolderRegistry registry;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    ScreenSetup(const QJsonObject &data, QSize windowSize) : ServiceSetup(data)
    {
        if (!error.isEmpty())
            return;
        ServiceContext::setApp(context());
        HolderRegistry::setCurrent(&registry);
        addAppHolders(registry);
        engine = std::make_unique<QQmlEngine>();
        prepareUserInterface(*engine);
        window = std::make_unique<QQuickWindow>();
        window->resize(windowSize);
        window->show();
    }
    ScreenSetup(const ScreenSetup &) = delete;
    ScreenSetup &operator=(const ScreenSetup &) = delete;

    ~ScreenSetup()
    {
        window.reset();
        engine.reset();
        HolderRegistry::setCurrent(nullptr);
        ServiceContext::setApp({});
    }

    void forget(const QString &cacheKey) { store->collection(globals::cacheCollection).remove(cacheKey); }

    // Makes the screen of `path` (below the module's folder) in the window, where it
    // loads its list at once; waits until the list of its holder `holderName` is loaded
    // and the next frame is drawn, and answers the screen; null on failure.
    std::unique_ptr<QQuickItem> drawScreen(const QString &path, const QString &holderName,
                                           const QVariantMap &properties)
    {
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Tessaria/") + path));
        std::unique_ptr<QQuickItem> screen(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!screen)
            return nullptr;
        screen->setParentItem(window->contentItem());
        screen->setSize(window->size());
        auto *holder = screen->findChild<QObject *>(holderName);
        if (!holder)
            return nullptr;

        // Done with the first frame whose scene was taken after the list arrived.
        QEventLoop loop;
        std::atomic<bool> syncedLoaded = false;
        bool drawn = false;
        QObject::connect(
            window.get(), &QQuickWindow::afterSynchronizing, &loop,
            [holder, &syncedLoaded] {
                if (holder->property("status").toInt() == int(ListStatus::Loaded))
                    syncedLoaded = true;
            },
            Qt::DirectConnection);
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, &loop, [&] {
            if (syncedLoaded) {
                drawn = true;
                loop.quit();
            }
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        return drawn ? std::move(screen) : nullptr;
    }
};

// Runs the screen benchmarks the command line names, drawn off-screen unless the caller
// chose a platform.
template <typename Environment> int runScreenBenchmarks(int argc, char **argv, Environment *&env)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv, env);
}

} // namespace bench
