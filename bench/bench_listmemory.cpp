// Resident memory of the app after a login with the property list shown, against the
// minimal Qt Quick program at its first frame (bench/minimal-quick). The app side is
// the real start-up with a driver that logs in through the login screen and opens the
// "Ablesen" tab (bench/app-with-list), against the demo reading service, which runs in
// this process so that its data stays out of the app's memory. Each program is a fresh
// process in a fresh home folder and reports its own VmRSS and VmHWM (the peak) at the
// frame that shows the list. Counters: rss_ratio (also "ratio", the goal's measure:
// at most 1.5) and peak_ratio, with each side's megabytes.
#include "AppProcess.h"
#include "ProcessMemory.h"
#include "ReadingService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

// The demo login of the meter reader, who may read all five demo properties.
const QString demoLogin = QStringLiteral("ableser.demo");
const QString demoPassword = QStringLiteral("Ablesen2024!");

struct Memory {
    double rssMb = 0;
    double peakMb = 0;
};

std::optional<Memory> parseReport(const QByteArray &output)
{
    const qsizetype start = output.indexOf(bench::memoryReportStart);
    const qsizetype end = output.indexOf('\n', start);
    if (start < 0 || end < 0)
        return std::nullopt;
    Memory memory;
    const QList<QByteArray> fields = output.mid(start, end - start).mid(bench::memoryReportStart.size()).split(' ');
    for (const QByteArray &field : fields) {
        const double mb = field.mid(field.indexOf('=') + 1).toDouble() / 1024.0;
        if (field.startsWith("rss_kb="))
            memory.rssMb = mb;
        else if (field.startsWith("peak_kb="))
            memory.peakMb = mb;
    }
    if (memory.rssMb <= 0 || memory.peakMb <= 0)
        return std::nullopt;
    return memory;
}

// Runs the program in a fresh home folder until it reports its memory, while this
// process's event loop keeps the reading service answering; nothing on failure.
std::optional<Memory> memoryOf(const QString &program, const QStringList &arguments, const QString &serviceUrl)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = bench::appEnvironment(home.path(), serviceUrl);
    environment.insert(QStringLiteral("TESSARIA_BENCH_LOGIN"), demoLogin);
    environment.insert(QStringLiteral("TESSARIA_BENCH_PASSWORD"), demoPassword);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyRead, &loop, [&] {
        output += process.readAll();
        if (parseReport(output))
            loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    const auto memory = parseReport(output);
    if (!memory)
        std::fprintf(stderr, "%s said:\n%s\n", qPrintable(program), output.right(3000).constData());
    else if (qEnvironmentVariableIsSet("TESSARIA_MEMORY_BY_MAPPING"))
        std::fprintf(stderr, "%s:\n%s\n", qPrintable(program), output.constData());
    process.waitForFinished(30000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return memory;
}

struct Service {
    ReadingService service;
    QString error;

    Service()
    {
        if (service.loadData(QStringLiteral(DEMO_DATA), &error) && service.listen() == 0)
            error = QStringLiteral("the demo reading service did not start");
    }
};

void BM_ListShownAgainstMinimalQuick(benchmark::State &state)
{
    Service demo;
    if (!demo.error.isEmpty()) {
        state.SkipWithError(qPrintable(demo.error));
        return;
    }
    const QString url = demo.service.baseUrl().toString();
    Memory app;
    Memory minimal;
    for (auto _ : state) {
        const auto minimalRun = memoryOf(QStringLiteral(MINIMAL_QUICK_APP), {QStringLiteral("--report-memory")}, url);
        const auto appRun = memoryOf(QStringLiteral(APP_WITH_LIST), {}, url);
        if (!minimalRun || !appRun) {
            state.SkipWithError("a program reported no memory");
            return;
        }
        app.rssMb += appRun->rssMb;
        app.peakMb += appRun->peakMb;
        minimal.rssMb += minimalRun->rssMb;
        minimal.peakMb += minimalRun->peakMb;
    }
    const double runs = double(state.iterations());
    state.counters["app_rss_mb"] = app.rssMb / runs;
    state.counters["minimal_rss_mb"] = minimal.rssMb / runs;
    state.counters["app_peak_mb"] = app.peakMb / runs;
    state.counters["minimal_peak_mb"] = minimal.peakMb / runs;
    state.counters["rss_ratio"] = app.rssMb / minimal.rssMb;
    state.counters["peak_ratio"] = app.peakMb / minimal.peakMb;
    state.counters["ratio"] = app.rssMb / minimal.rssMb;
}
BENCHMARK(BM_ListShownAgainstMinimalQuick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
