// Peak memory of the app's process while the service client meets an answer that never
// ends and one of 200 MB, next to the same process's peak after a normal property list.
// The counter peak_rss_mb is the process's high-water mark (getrusage), so run one
// benchmark per process: bench_answermemory --benchmark_filter=<name>. Goal: below 100 MB.
#include "BenchService.h"
#include "api/Repository.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <sys/resource.h>

namespace {

struct Environment : bench::ServiceSetup {
    Environment() : bench::ServiceSetup(bench::readerData(1000, {})) {}
};

Environment *env = nullptr;

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void propertyListUnder(benchmark::State &state, const Fault &fault)
{
    if (!env->ready(state))
        return;
    env->service.setFault(fault, QStringLiteral("/LS/Liste"));
    for (auto _ : state) {
        Repository repository(env->context());
        QCoro::waitFor(repository.getLSListe(QStringLiteral(""), true));
    }
    env->service.clearFaults();
    state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_NormalPropertyList(benchmark::State &state)
{
    propertyListUnder(state, Fault());
}
BENCHMARK(BM_NormalPropertyList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EndlessAnswer(benchmark::State &state)
{
    propertyListUnder(state, Fault::endlessBody());
}
BENCHMARK(BM_EndlessAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HugeAnswer(benchmark::State &state)
{
    propertyListUnder(state, Fault::hugeBody(200LL * 1024 * 1024));
}
BENCHMARK(BM_HugeAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, env);
}
