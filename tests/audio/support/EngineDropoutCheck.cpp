#include "audio/support/EngineDropoutCheck.hpp"

namespace cadenzio::testing {
namespace {

constexpr int kEngineDropoutsListed = 10;

/// The frames between the end of `previous`'s buffer and the start of `cycle`'s.
double gapFrames(const RenderCycle& previous, const RenderCycle& cycle) {
    return cycle.outputTime.sampleTime - (previous.outputTime.sampleTime + previous.frames);
}

bool isDropout(const RenderCycle& previous, const RenderCycle& cycle) {
    const double half = previous.frames * 0.5;
    return half >= 1 ? gapFrames(previous, cycle) > half : gapFrames(previous, cycle) > 1;
}

/// The time the engine itself took: all of the render when the thread waited of
/// its own accord, else its time on the processor.
double engineSeconds(const RenderCycle& cycle) {
    return static_cast<double>(cycle.waited ? cycle.renderNanoseconds : cycle.processorNanoseconds) * 1e-9;
}

} // namespace

::testing::AssertionResult noDropoutOfTheEngine(const RenderCycleLog& log, double sampleRate,
                                                std::int64_t dropoutsCounted) {
    const auto cycles = log.cycles();
    if (log.seen() > cycles.size())
        return ::testing::AssertionFailure()
               << "the log kept only " << cycles.size() << " of " << log.seen() << " cycles";
    auto failure = ::testing::AssertionFailure();
    int engineDropouts = 0;
    std::int64_t dropouts = 0;
    std::size_t lateWakeUps = 0;
    const RenderCycle* previous = nullptr;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const RenderCycle& cycle = cycles[i];
        if (cycle.followsStart) previous = nullptr;
        if (!cycle.outputTime.sampleTimeValid) continue;
        if (previous && isDropout(*previous, cycle)) {
            ++dropouts;
            const double periodSeconds = previous->frames / sampleRate;
            if (engineSeconds(*previous) < periodSeconds) {
                ++lateWakeUps;
            } else if (++engineDropouts <= kEngineDropoutsListed) {
                failure << "cycle " << previous - cycles.data() << " took "
                        << static_cast<double>(previous->renderNanoseconds) * 1e-6 << " ms of its "
                        << periodSeconds * 1000 << " ms period, "
                        << static_cast<double>(previous->processorNanoseconds) * 1e-6 << " ms on the processor"
                        << (previous->waited ? " and waited" : "") << ", and the next buffer played "
                        << gapFrames(*previous, cycle) << " frames late\n";
            }
        }
        previous = &cycle;
    }
    bool failed = engineDropouts > 0;
    if (engineDropouts > kEngineDropoutsListed)
        failure << "and " << engineDropouts - kEngineDropoutsListed << " more\n";
    if (lateWakeUps * cyclesPerLateWakeUp > cycles.size()) {
        failed = true;
        failure << lateWakeUps << " dropouts after renders in time, in " << cycles.size()
                << " cycles: more than a busy machine may cost\n";
    }
    if (dropouts != dropoutsCounted) {
        failed = true;
        failure << "the driver counted " << dropoutsCounted << " dropouts, the log shows " << dropouts << "\n";
    }
    if (failed) return failure;
    return ::testing::AssertionSuccess() << dropouts << " dropouts, each after a render in time, in " << cycles.size()
                                         << " cycles";
}

} // namespace cadenzio::testing
