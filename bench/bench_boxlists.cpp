// The two meter lists of the box's device screen, from their making to their first
// drawn frame: the installation list (tab "Montage") and the box's saved list (tab
// "Geräte-Liste"), each with 10,000 meters next to the same list with 100. A list that
// makes only the rows on screen takes about as long for both; the goal is a ratio of
// at most 1.5.
#include "ScreenSetup.h"
#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/holders/HinweisCubit.h"
#include "features/bluetooth/link/ZaehlerBoxListModel.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

// A phone-sized window.
struct Environment : bench::ScreenSetup {
    Environment() : ScreenSetup(bench::readerData(1, {}), QSize(400, 800)) {}
};

Environment *env = nullptr;

// `count` meters as the box reports them: found by its scan, some saved, some waiting.
ZaehlerBoxList meters(int count)
{
    ZaehlerBoxList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto meter = std::make_shared<ZaehlerBoxModel>();
        meter->nr = QString::number(50000000 + i);
        meter->hersteller = QStringLiteral("Techem");
        meter->typ = i % 7 == 0 ? QStringLiteral("00") : QStringLiteral("01");
        meter->rssi = -50 - i % 40;
        meter->wert = i % 1000;
        meter->saved = i % 3 == 0;
        list.append(meter);
    }
    return list;
}

// Makes the list of `path` in the window and waits for its first frame; the time it took.
double firstFrameSeconds(const QString &path, const QVariantMap &properties, int count, benchmark::State &state)
{
    QElapsedTimer clock;
    clock.start();
    QQmlComponent component(env->engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Tessaria/") + path));
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    if (!list) {
        state.SkipWithError(qPrintable(component.errorString()));
        return 0;
    }
    list->setParentItem(env->window->contentItem());
    list->setSize(env->window->size());
    QEventLoop loop;
    QObject::connect(env->window.get(), &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (list->property("count").toInt() != count)
        state.SkipWithError("the list does not hold every meter");
    return seconds;
}

void measureMontageList(benchmark::State &state, int count)
{
    if (!env->ready(state))
        return;
    addBluetoothHolders(env->registry);
    env->registry.get<HinweisCubit>()->updateMontageList(meters(count));
    const QString path = QStringLiteral("Bluetooth/screens/BuildZaehlerTabMontage.qml");
    firstFrameSeconds(path, {}, count, state); // compiles the screen's QML, which is no part of a list's cost
    for (auto _ : state)
        state.SetIterationTime(firstFrameSeconds(path, {}, count, state));
}

void measureSavedList(benchmark::State &state, int count)
{
    if (!env->ready(state))
        return;
    ZaehlerBoxListModel model;
    model.setEntries(meters(count));
    const QString path = QStringLiteral("Bluetooth/screens/BuildZaehlerTabFull.qml");
    const QVariantMap properties{{QStringLiteral("model"), QVariant::fromValue(&model)}};
    firstFrameSeconds(path, properties, count, state); // as above
    for (auto _ : state)
        state.SetIterationTime(firstFrameSeconds(path, properties, count, state));
}

void BM_MontageList10000FirstFrame(benchmark::State &state)
{
    measureMontageList(state, 10000);
}
BENCHMARK(BM_MontageList10000FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_MontageList100FirstFrame(benchmark::State &state)
{
    measureMontageList(state, 100);
}
BENCHMARK(BM_MontageList100FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SavedList10000FirstFrame(benchmark::State &state)
{
    measureSavedList(state, 10000);
}
BENCHMARK(BM_SavedList10000FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SavedList100FirstFrame(benchmark::State &state)
{
    measureSavedList(state, 100);
}
BENCHMARK(BM_SavedList100FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runScreenBenchmarks(argc, argv, env);
}
