// Checking and reading an update feed made of what a hostile server would send to
// make the check read the feed again and again: empty comments, empty CDATA
// sections, or would-be character references, filling the feed up to 1 MiB and up
// to the largest size the updater accepts, one valid item at the end. The check
// reads each feed once: bytes_per_second stays about the same from the smaller
// size to the larger, where a check that reads again from each piece to the end
// of the feed would fall fourfold.
#include "app/updates/UpdateFeed.hpp"

#include "core/text/Base64.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {
namespace {

constexpr std::string_view pieces[] = {"<!---->", "<![CDATA[]]>", "&#1"};

std::string hostileFeed(std::string_view piece, std::size_t size) {
    const std::string signature = Base64::encode(std::vector<std::uint8_t>(64, 7));
    std::string document = "<rss version=\"2.0\" xmlns:cadenzio=\"urn:cadenzio:updates\"><channel><title>";
    while (document.size() + 1000 < size) document += piece;
    document += "</title><item><cadenzio:version>0.48.0</cadenzio:version><enclosure "
                "url=\"https://example.org/a.tar.xz\" length=\"100\" cadenzio:signature=\"" +
                signature + "\"/></item></channel></rss>";
    return document;
}

void BM_HostileFeed(benchmark::State& state) {
    const std::string_view piece = pieces[state.range(0)];
    const std::string document = hostileFeed(piece, static_cast<std::size_t>(state.range(1)));
    state.SetLabel(std::string(piece));
    for (auto _ : state) benchmark::DoNotOptimize(UpdateFeed::parse(document));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
}
BENCHMARK(BM_HostileFeed)
    ->ArgsProduct({{0, 1, 2}, {std::int64_t{1} << 20, static_cast<std::int64_t>(UpdateFeed::maxFeedBytes)}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cadenzio
