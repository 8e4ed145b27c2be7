// Decoding the box's manufacturer counts (command 41) near the answer cap: 90,000
// manufacturers in 981,649 characters, as the simulated box sends them, from the
// assembled answer text to the chart rows, next to a bare QJsonDocument parse of the
// same bytes. The goal is a ratio of at most 1.5.
#include "records/HerstellerData.h"

#include <QJsonDocument>
#include <QString>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int makerCount = 90000;

// The answer as the link assembles it: the JSON text and the closing space.
QString manufacturerAnswer()
{
    QString text = QStringLiteral("{");
    for (int i = 0; i < makerCount; ++i) {
        if (i > 0)
            text += u',';
        text += u'"' + QString::number(i).rightJustified(5, u'0') + QStringLiteral("\":") + QString::number(i % 97 + 1);
    }
    return text + QStringLiteral("} ");
}

const QString &answer()
{
    static const QString text = manufacturerAnswer();
    return text;
}

void BM_ManufacturerCountsDecoded(benchmark::State &state)
{
    for (auto _ : state) {
        // What the link does with an answer to 41: its bytes, then the rows.
        const QList<HerstellerData> rows = herstellerDataFromJson(answer().toUtf8());
        if (rows.size() != makerCount)
            state.SkipWithError("not every manufacturer was decoded");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ManufacturerCountsDecoded)->Unit(benchmark::kMillisecond);

void BM_ManufacturerCountsBareParse(benchmark::State &state)
{
    const QByteArray bytes = answer().toUtf8();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (document.object().size() != makerCount)
            state.SkipWithError("the parse lost manufacturers");
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_ManufacturerCountsBareParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // glibc hands freed memory back by heuristics that differ from one process start to the
    // next, and a round that must fault its memory in again costs several times one that
    // does not. Fixed thresholds keep every round's memory in the process, so that both
    // sides measure their work and not the page faults.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
