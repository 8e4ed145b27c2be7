// Opening a feature module's screen the first time after start, against the same with the
// module's libraries already loaded: the camera, by the login screen's "QR-Login", and the
// box area, by its card (the app side is bench/feature-opening, a fresh process per run, timed
// from the tap to the module's screen in the window). Counter "ratio": first open / preloaded
// (goal: at most 1.2).
#include "AppProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Milliseconds from the tap to the module's screen, or a negative number on failure.
double openMs(const QString &feature, bool preloaded)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = bench::appEnvironment(home.path(), QStringLiteral("http://127.0.0.1:1"));
    if (preloaded)
        environment.insert(QStringLiteral("TESSARIA_BENCH_PRELOADED"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TESSARIA_BENCH_FEATURE"), feature);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(APP_OPENING_FEATURE), {QStringLiteral("--form-factor"), QStringLiteral("phone")});
    if (!process.waitForFinished(90000))
        return -1;
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype at = output.indexOf("open_ms=");
    if (at < 0)
        return -1;
    return output.mid(at + 8, output.indexOf('\n', at) - at - 8).toDouble();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measureFirstOpen(benchmark::State &state, const QString &feature)
{
    std::vector<double> first;
    std::vector<double> preloaded;
    for (auto _ : state) {
        const double loading = openMs(feature, false);
        const double loaded = openMs(feature, true);
        if (loading < 0 || loaded < 0) {
            state.SkipWithError("the app did not report the opened screen");
            return;
        }
        first.push_back(loading);
        preloaded.push_back(loaded);
    }
    state.counters["app_ms"] = median(first);
    state.counters["floor_ms"] = median(preloaded);
    state.counters["ratio"] = median(first) / median(preloaded);
}

void BM_OpenCameraFirstTime(benchmark::State &state)
{
    measureFirstOpen(state, QStringLiteral("camera"));
}
BENCHMARK(BM_OpenCameraFirstTime)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_OpenBoxAreaFirstTime(benchmark::State &state)
{
    measureFirstOpen(state, QStringLiteral("box"));
}
BENCHMARK(BM_OpenBoxAreaFirstTime)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
