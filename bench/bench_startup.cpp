// Start-up to the first frame: the real app executable, started offscreen with an
// empty settings store so that the login screen shows, against the smallest Qt
// Quick program with the same controls style (bench/minimal-quick). Each run is a
// fresh process in a fresh home folder; the clock stops when the program reports
// its first frame, before it tears down.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QByteArray firstFrame = QByteArrayLiteral("Self-test: first frame drawn.");

QProcessEnvironment environmentIn(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // No service on this port: the login screen's version check stays on this machine.
    environment.insert(QStringLiteral("TESSARIA_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
    return environment;
}

// Seconds from the start of the process to its report of the first frame; negative on failure.
double secondsToFirstFrame(const QString &program)
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(environmentIn(home.path()));
    process.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(program, {QStringLiteral("--self-test")});
    QByteArray output;
    while (!output.contains(firstFrame)) {
        if (!process.waitForReadyRead(30000))
            return -1;
        output += process.readAll();
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.waitForFinished(30000);
    return seconds;
}

void run(benchmark::State &state, const QString &program)
{
    for (auto _ : state) {
        const double seconds = secondsToFirstFrame(program);
        if (seconds < 0) {
            state.SkipWithError("the program reported no first frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void appToFirstFrame(benchmark::State &state)
{
    run(state, QStringLiteral(TESSARIA_APP));
}

void minimalQuickToFirstFrame(benchmark::State &state)
{
    run(state, QStringLiteral(MINIMAL_QUICK_APP));
}

} // namespace

BENCHMARK(minimalQuickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(appToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
