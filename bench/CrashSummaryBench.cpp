// Summing up a damaged crash record: an object that never closes, followed by
// lines that each begin with a closing brace, 256 KiB and 1 MiB of them. The
// summary reads the record once: bytes_per_second stays about the same from the
// smaller record to the larger, where reading every such prefix again would fall
// fourfold.
#include "core/reports/ProblemReportSupport.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace cadenzio {
namespace {

std::string damagedRecord(std::size_t size) {
    std::string record = R"({"app_name":"Orvo","timestamp":"2025-01-01 10:00:00.00 +0000"})"
                         "\n"
                         R"({"exception": {"type": "T"}, "threads": [)";
    while (record.size() < size) record += "\n}";
    return record;
}

void BM_DamagedRecord(benchmark::State& state) {
    const std::string record = damagedRecord(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ProblemReportSupport::crashSummary(record));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(record.size()));
}
BENCHMARK(BM_DamagedRecord)->Arg(std::int64_t{1} << 18)->Arg(std::int64_t{1} << 20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
