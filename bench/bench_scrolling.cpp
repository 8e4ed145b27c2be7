// The property list of 10,000 properties on the real property screen, scrolled from
// its top to its bottom at the speed of the fastest flick: each frame moves the list by
// the distance a flick at the list's maximum velocity covers in one frame at 60 Hz.
// Drawn with OpenGL as users see it (Mesa's software renderer on an X display of its
// own: run it through tests/support/with-gl-display, as scripts/bench does), with the
// basic render loop, so that a frame's whole work happens on this thread.
//
// A frame's time runs from the move of the list (which makes and reuses the rows that
// come into view) to its frameSwapped: the counters worst_ms and p99_ms over all frames
// of the run, each frame's GL work finished within it. The goal is a worst frame under
// 16 ms. Window updates are asked for without the platform's idle wait, so that no
// frame's time holds waiting.
#include "ScreenSetup.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSGRendererInterface>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int propertyCount = 10000;
constexpr double framesPerSecond = 60;

struct Environment : bench::ScreenSetup {
    Environment() : ScreenSetup(bench::readerData(propertyCount, {}), QSize(600, 800))
    {
        service.setListLimit(propertyCount);
    }
};

Environment *env = nullptr;

const QString propertyScreen = QStringLiteral("views/liegenschaften/ui/LiegenschaftenScreen.qml");

// The frame times of one scroll from the top to the bottom of `list`, in milliseconds;
// empty when the frames stopped coming.
QList<double> scrollToBottom(QQuickItem *list)
{
    const double step = list->property("maximumFlickVelocity").toDouble() / framesPerSecond;
    QList<double> frames;
    QElapsedTimer frameClock;
    QEventLoop loop;
    bool stalled = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(10000);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        stalled = true;
        loop.quit();
    });

    // The next frame's move, after the last frame has ended.
    const auto move = [&] {
        const double bottom =
            list->property("originY").toDouble() + list->property("contentHeight").toDouble() - list->height();
        const double at = list->property("contentY").toDouble();
        if (at >= bottom) {
            loop.quit();
            return;
        }
        frameClock.start();
        watchdog.start();
        list->setProperty("contentY", std::min(at + step, bottom));
    };
    // A frame's drawing ends within its time: Mesa's software rasterizer would otherwise
    // queue frame after frame on its own threads (nothing throttles them on the virtual
    // display), and a later frame would wait for the whole queue.
    QObject::connect(
        env->window.get(), &QQuickWindow::afterRendering, &loop,
        [] {
            if (QOpenGLContext *context = QOpenGLContext::currentContext())
                context->functions()->glFinish();
        },
        Qt::DirectConnection);
    QObject::connect(
        env->window.get(), &QQuickWindow::frameSwapped, &loop,
        [&] {
            if (frameClock.isValid()) {
                frames.append(double(frameClock.nsecsElapsed()) / 1e6);
                frameClock.invalidate();
            }
            QMetaObject::invokeMethod(&loop, move, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // The flick starts after one finished frame that is not counted: the screen's frames
    // drawn before the hook above may still be queued in the rasterizer, and the first move
    // would wait for them (it took 26 ms where every later frame took under 12 ms).
    watchdog.start();
    env->window->update();
    loop.exec();
    return stalled ? QList<double>() : frames;
}

double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = qsizetype(std::ceil(fraction * double(values.size()))) - 1;
    return values.at(std::clamp<qsizetype>(at, 0, values.size() - 1));
}

void BM_FlickPropertyList(benchmark::State &state)
{
    if (!env->ready(state))
        return;
    QList<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        env->forget(cachekeys::ls(bench::login));
        auto screen = env->drawScreen(propertyScreen, QStringLiteral("lsBloc"), {});
        auto *list = screen ? screen->findChild<QQuickItem *>(QStringLiteral("lsTable")) : nullptr;
        if (!list || list->property("count").toInt() != propertyCount) {
            state.SkipWithError("the list was not drawn");
            return;
        }
        if (env->window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
            state.SkipWithError("not drawn with OpenGL: run it through tests/support/with-gl-display");
            return;
        }
        state.ResumeTiming();
        const QList<double> scrolled = scrollToBottom(list);
        if (scrolled.isEmpty()) {
            state.SkipWithError("the frames stopped coming");
            return;
        }
        frames += scrolled;
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames.size());
    state.counters["worst_ms"] = *std::max_element(frames.cbegin(), frames.cend());
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["median_ms"] = percentile(frames, 0.5);
}
BENCHMARK(BM_FlickPropertyList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    return bench::runScreenBenchmarks(argc, argv, env);
}
