#include "PropertyListJson.h"

#include "records/LSResponse.h"

#include <benchmark/benchmark.h>

// Decoding a property list of 1,000 properties against parsing its JSON alone.

namespace {

const QByteArray &answer()
{
    static const QByteArray text = propertyListJson(1000);
    return text;
}

void bareJsonParse(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer());
        benchmark::DoNotOptimize(document);
    }
}

void decodePropertyList(benchmark::State &state)
{
    for (auto _ : state) {
        LSResponse response = LSResponse::fromJson(QJsonDocument::fromJson(answer()).object());
        benchmark::DoNotOptimize(response);
    }
}

} // namespace

BENCHMARK(bareJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodePropertyList)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
