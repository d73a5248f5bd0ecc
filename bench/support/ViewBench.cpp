#include "support/ViewBench.hpp"

#include <QApplication>

#include <cstdlib>

namespace cadenzio::bench {

void reportShareOfFrames(benchmark::State& state, const char* name, double framesPerSecond) {
    // Seconds per iteration times the frames: the inverse of the rate of (iterations / frames).
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) / framesPerSecond,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace cadenzio::bench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
