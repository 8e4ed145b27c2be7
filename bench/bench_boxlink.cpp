// One box command through the app's Qt Bluetooth code and the simulated box: the
// scan list (command 31) with 20 entries, next to the protocol's own fixed waits
// for it (50 ms before "#", 100 ms before the first read, 50 ms before the closing
// read), measured in turns in the same run. The ratio is the goal (at most 1.1).
#include "BoxSimulator.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/QtBleCentral.h"
#include "utilities/Console.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Used both as the scan list the simulator is given and as the size every answer to command 31 is
// checked against.
constexpr int entryCount = 20;

// Built once in main for the whole run: it starts the simulator, scans until the box shows up and
// connects to it. The first step that fails fills `error` and stops construction, so the benchmark
// only has to check `error`.
struct Environment {
    BoxSimulator simulator;
    std::unique_ptr<QtBleCentral> link; // made once the adapter exists
    BleFunctions functions;
    QString box = QString::fromLatin1(BoxSimulator::boxAddress);
    QString error;

    Environment()
    {
        if (const auto failed = simulator.start()) {
            error = *failed;
            return;
        }
        // Made only after the simulator has started, so a failed start leaves `link` null and the
        // destructor skips the disconnect.
        link = std::make_unique<QtBleCentral>();
        QtBleCentral &central = *link;
        simulator.setFault(QStringLiteral("scanStart"), entryCount);
        simulator.setFault(QStringLiteral("scanEveryMs"), 1000000000);
        central.startScan(4s);
        // The scan itself runs for 4 s, but up to 10 s of event processing are allowed for its
        // first result to arrive.
        if (!QTest::qWaitFor([&central] { return !central.scanResults().isEmpty(); }, 10000)) {
            error = QStringLiteral("the scan found no box");
            return;
        }
        central.stopScan();
        QCoro::waitFor(central.connectDevice(box));
        if (!QTest::qWaitFor(
                [this, &central] { return central.connectionState(box) == ble::ConnectionState::connected; }, 10000))
            error = QStringLiteral("the box did not connect");
    }

    ~Environment()
    {
        if (!link)
            return;
        QCoro::waitFor(link->disconnectDevice(box));
        if (!QTest::qWaitFor([this] { return link->connectionState(box) == ble::ConnectionState::disconnected; }, 5000))
            qWarning("the box did not disconnect");
    }
};

Environment *env = nullptr;

// The protocol's three fixed pauses, in the order a command meets them, taken from the same
// timings the link uses.
QCoro::Task<> fixedWaits(BoxTimings timings)
{
    co_await waitForBox(timings.beforeEndMark);
    co_await waitForBox(timings.beforeRead);
    co_await waitForBox(timings.afterAnswer);
}

void BM_ScanListCommand(benchmark::State &state)
{
    if (!env->error.isEmpty()) {
        state.SkipWithError(qPrintable(env->error));
        return;
    }
    double commandSeconds = 0;
    double waitSeconds = 0;
    QElapsedTimer clock;
    // Command and waits are timed in turns. Only the command's time becomes the iteration time,
    // and the waits are summed on the side.
    for (auto _ : state) {
        clock.start();
        const QList<BleService> services = QCoro::waitFor(env->link->discoverServices(env->box));
        const std::optional<QString> answer =
            QCoro::waitFor(env->functions.bleWriteReadLogic(env->link.get(), 31, QString(), services));
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!answer || env->functions.scanZaehlerBoxList()->size() != entryCount) {
            state.SkipWithError("the box did not answer with its scan list");
            return;
        }
        state.SetIterationTime(seconds);
        commandSeconds += seconds;
        clock.start();
        QCoro::waitFor(fixedWaits(env->functions.timings()));
        waitSeconds += clock.nsecsElapsed() / 1e9;
    }
    // The ratio divides summed times rather than averaging per-iteration ratios: 30 commands of
    // 220 ms each against waits of 200 ms each give 6.6 s / 6.0 s = 1.1.
    state.counters["fixedWaitsMs"] = benchmark::Counter(waitSeconds * 1000 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(commandSeconds / waitSeconds);
}
BENCHMARK(BM_ScanListCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    BoxSimulator::prepareEnvironment();
    QCoreApplication app(argc, argv);
    console::Capture quiet; // the protocol's console lines stay out of the report
    // Made after the application object and destroyed before it, so the disconnect in its
    // destructor runs while the application still exists.
    Environment environment;
    env = &environment;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    env = nullptr;
    return 0;
}
