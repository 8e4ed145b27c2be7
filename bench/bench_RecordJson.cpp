#include "PropertyListJson.h"

#include "api/ServiceAnswer.h"
#include "records/LSResponse.h"

#include <benchmark/benchmark.h>

// Decoding a property list of 1,000 properties from the answer's bytes, as the list query
// does, against parsing its JSON alone.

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
    const HttpResult result{200, answer(), QString()};
    for (auto _ : state) {
        const auto decoded = RecordAnswer<LSResponse>::decode(result);
        bool success = decoded.success();
        LSResponse response = decoded.record();
        benchmark::DoNotOptimize(success);
        benchmark::DoNotOptimize(response);
    }
}

} // namespace

BENCHMARK(bareJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodePropertyList)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
