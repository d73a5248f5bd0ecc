// The setting of the views' benchmarks: their own main makes the Qt application
// (offscreen unless told otherwise) before any benchmark runs; and the counter that
// says what share of a display frame one iteration takes.
#pragma once

#include <benchmark/benchmark.h>

namespace cadenzio::bench {

/// Sets the counter `name` to the share of one core that `framesPerSecond`
/// iterations a second take (below 1 they fit).
void reportShareOfFrames(benchmark::State& state, const char* name, double framesPerSecond);

} // namespace cadenzio::bench
