// Opening a feature module's screen the first time after start, against the same with the
// module's libraries already loaded: the camera, by the login screen's "QR-Login" (the app
// side is bench/app-opening-camera, a fresh process per run, timed from the tap to the
// camera module's scanner host in the window). Counter "ratio": first open / preloaded
// (goal: at most 1.2).
#include "AppProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Milliseconds from the tap to the scanner host, or a negative number on failure.
double openMs(bool preloaded)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = bench::appEnvironment(home.path(), QStringLiteral("http://127.0.0.1:1"));
    if (preloaded)
        environment.insert(QStringLiteral("TESSARIA_BENCH_PRELOADED"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(APP_OPENING_CAMERA), {QStringLiteral("--form-factor"), QStringLiteral("phone")});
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

void BM_OpenCameraFirstTime(benchmark::State &state)
{
    std::vector<double> first;
    std::vector<double> preloaded;
    for (auto _ : state) {
        const double loading = openMs(false);
        const double loaded = openMs(true);
        if (loading < 0 || loaded < 0) {
            state.SkipWithError("the app did not report the opened camera");
            return;
        }
        first.push_back(loading);
        preloaded.push_back(loaded);
    }
    state.counters["app_ms"] = median(first);
    state.counters["floor_ms"] = median(preloaded);
    state.counters["ratio"] = median(first) / median(preloaded);
}
BENCHMARK(BM_OpenCameraFirstTime)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
