/*
 * Runs a Qt Quick application whose only content is a Material-styled window loaded from the app's
 * resources, with no logic of its own. main() exits with 1 when nothing loads or the root object
 * is not a window; otherwise it runs the event loop until the window closes or a flag's handler
 * quits.
 */
#include "ProcessMemory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>

#include <cstdio>

// With --self-test: quits once the first frame is drawn, as the app does. With
// --report-memory: prints its memory at the first frame instead (bench_listmemory).
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/MinimalQuick/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    window->show();
    const bool reportsMemory = QCoreApplication::arguments().contains(QStringLiteral("--report-memory"));
    if (reportsMemory || QCoreApplication::arguments().contains(QStringLiteral("--self-test"))) {
        // Queued, so the handler runs on the application's event loop in its thread, whatever
        // thread emits frameSwapped; QCoreApplication::quit then makes app.exec() return 0.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [reportsMemory] {
                std::fputs(reportsMemory ? bench::memoryReport().constData() : "Self-test: first frame drawn.\n",
                           stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    return app.exec();
}
