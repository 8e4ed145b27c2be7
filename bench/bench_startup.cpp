// Start-up to the first frame: the real app executable, started offscreen with an
// empty settings store so that the login screen shows, against the smallest Qt
// Quick program with the same controls style (bench/minimal-quick). Each run is a
// fresh process; the clock stops when the program reports its first frame, before
// it tears down. A first start finds a fresh home folder (the app creates its local
// store there); a later start finds the files an earlier start left, still without
// a session. A phone start also prepares the notifications, on a session bus of the
// benchmark's own.
#include "AppProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QByteArray firstFrame = QByteArrayLiteral("Self-test: first frame drawn.");

// Seconds from the start of the process to its report of the first frame; negative on failure.
double secondsToFirstFrame(const QString &program, const QString &home, const QStringList &arguments)
{
    QProcess process;
    // No service on this port: the login screen's version check stays on this machine.
    process.setProcessEnvironment(bench::appEnvironment(home, QStringLiteral("http://127.0.0.1:1")));
    process.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList(QStringLiteral("--self-test")) + arguments);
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

enum class Start { First, Later };

// One home folder per program: fresh for every run of a first start, kept for later starts.
class Home
{
public:
    Home(const QString &program, Start start, const QStringList &arguments = {})
        : m_program(program), m_start(start), m_arguments(arguments)
    {
        if (start == Start::Later)
            m_ready = secondsToFirstFrame(program, m_kept.path(), arguments) >= 0;
    }
    bool ready() const { return m_ready; }
    double run()
    {
        QTemporaryDir fresh;
        return secondsToFirstFrame(m_program, m_start == Start::First ? fresh.path() : m_kept.path(), m_arguments);
    }

private:
    QString m_program;
    Start m_start;
    QStringList m_arguments;
    QTemporaryDir m_kept;
    bool m_ready = true;
};

// Each iteration starts the minimal program and then the app, so that a busy moment of
// the machine falls on both alike. The iteration time is the app's; the counters give
// the minimal program's mean time and the ratio of the two means.
void appAgainstMinimalQuick(benchmark::State &state, Start start, const QStringList &appArguments)
{
    Home minimal(QStringLiteral(MINIMAL_QUICK_APP), start);
    Home app(QStringLiteral(TESSARIA_APP), start, appArguments);
    if (!minimal.ready() || !app.ready()) {
        state.SkipWithError("a program reported no first frame");
        return;
    }
    double minimalTotal = 0;
    double appTotal = 0;
    for (auto _ : state) {
        const double minimalSeconds = minimal.run();
        const double appSeconds = app.run();
        if (minimalSeconds < 0 || appSeconds < 0) {
            state.SkipWithError("a program reported no first frame");
            return;
        }
        minimalTotal += minimalSeconds;
        appTotal += appSeconds;
        state.SetIterationTime(appSeconds);
    }
    state.counters["minimal_quick_ms"] = 1000 * minimalTotal / double(state.iterations());
    state.counters["ratio"] = appTotal / minimalTotal;
}

} // namespace

const QStringList asPhone{QStringLiteral("--form-factor"), QStringLiteral("phone")};

BENCHMARK_CAPTURE(appAgainstMinimalQuick, first_start, Start::First, QStringList())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(appAgainstMinimalQuick, later_start, Start::Later, QStringList())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(appAgainstMinimalQuick, phone_later_start, Start::Later, asPhone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// A session bus for the runs, as a phone's session has one; ends with the benchmark.
class SessionBus
{
public:
    SessionBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted(10000) && m_daemon.waitForReadyRead(10000))
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_daemon.readLine().trimmed());
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(10000);
    }

private:
    QProcess m_daemon;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SessionBus bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
