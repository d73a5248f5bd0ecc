/*
 * Walks a log of render cycles in order, takes a late buffer start as a dropout, and sorts each
 * dropout by what the render before it spent. One unforced wait of a whole period fails the run,
 * while processor time fails it only past bounds that grow with the number of cycles. The other
 * dropouts carry no blame but still count towards the total, which must equal the driver's. Failed
 * checks add their text to one result, so a run with several causes reports them together.
 */
#include "audio/support/EngineDropoutCheck.hpp"

#include <ostream>
#include <sstream>

namespace cadenzio::testing {
namespace {

// Limits the lines of each of the two lists; the counts go on past it.
constexpr std::size_t kDropoutsListed = 10;

/// The frames between the end of `previous`'s buffer and the start of `cycle`'s.
double gapFrames(const RenderCycle& previous, const RenderCycle& cycle) {
    // A buffer of 256 frames at 1024 ends at 1280, so a next one at 1536 gives 256. An overlap
    // gives a negative gap, which is no dropout.
    return cycle.outputTime.sampleTime - (previous.outputTime.sampleTime + previous.frames);
}

bool isDropout(const RenderCycle& previous, const RenderCycle& cycle) {
    // With 256 frames a gap of 128 still passes and 129 does not. Below two frames, half a buffer
    // would be less than one frame, so the threshold is one frame there.
    const double half = previous.frames * 0.5;
    return half >= 1 ? gapFrames(previous, cycle) > half : gapFrames(previous, cycle) > 1;
}

/// A wait without a page fault was the render's own: for a lock, a file, a sleep.
bool waitedOfItsOwnAccord(const RenderCycle& cycle) { return cycle.waited && !cycle.faulted; }

/// One line on the render before a dropout and the dropout.
void describe(std::ostream& lines, const RenderCycle& render, std::size_t index, double periodSeconds, double gap) {
    lines << "cycle " << index << " took " << static_cast<double>(render.renderNanoseconds) * 1e-6 << " ms of its "
          << periodSeconds * 1000 << " ms period, " << static_cast<double>(render.processorNanoseconds) * 1e-6
          << " ms on the processor" << (waitedOfItsOwnAccord(render) ? " and waited" : "")
          << ", and the next buffer played " << gap << " frames late\n";
}

} // namespace

::testing::AssertionResult noDropoutOfTheEngine(const RenderCycleLog& log, double sampleRate,
                                                std::int64_t dropoutsCounted) {
    const auto cycles = log.cycles();
    // Lost cycles would hide dropouts and make the comparison with the driver's count meaningless.
    if (log.seen() > cycles.size())
        return ::testing::AssertionFailure()
               << "the log kept only " << cycles.size() << " of " << log.seen() << " cycles";
    // The dropouts after renders that waited of their own accord, and after those held on the processor.
    std::ostringstream waitedLines, heldLines;
    std::size_t waitedRenders = 0, heldRenders = 0, lateWakeUps = 0;
    std::int64_t dropouts = 0;
    const RenderCycle* previous = nullptr;
    for (const RenderCycle& cycle : cycles) {
        // No gap is measured across a start. This comes before the validity test, so that a start
        // without a valid sample time still breaks the chain.
        if (cycle.followsStart) previous = nullptr;
        if (!cycle.outputTime.sampleTimeValid) continue;
        if (previous && isDropout(*previous, cycle)) {
            ++dropouts;
            const double periodSeconds = previous->frames / sampleRate;
            const auto index = static_cast<std::size_t>(previous - cycles.data());
            const double gap = gapFrames(*previous, cycle);
            // For 256 frames at 48000 Hz the period is 5.33 ms: a 6 ms render that waited without
            // a fault lands here, whatever its processor time, because this case is tested first.
            if (waitedOfItsOwnAccord(*previous) &&
                static_cast<double>(previous->renderNanoseconds) * 1e-9 >= periodSeconds) {
                if (++waitedRenders <= kDropoutsListed) describe(waitedLines, *previous, index, periodSeconds, gap);
            } else if (static_cast<double>(previous->processorNanoseconds) * 1e-9 >= periodSeconds) {
                if (++heldRenders <= kDropoutsListed) describe(heldLines, *previous, index, periodSeconds, gap);
            } else if (static_cast<double>(previous->processorNanoseconds) * 1e-9 >= periodSeconds / 2) {
                ++lateWakeUps;
            }
        }
        previous = &cycle;
    }
    auto failure = ::testing::AssertionFailure();
    bool failed = false;
    if (waitedRenders > 0) {
        failed = true;
        failure << waitedLines.str();
        if (waitedRenders > kDropoutsListed) failure << "and " << waitedRenders - kDropoutsListed << " more\n";
    }
    // The division drops the remainder: 2500 cycles allow 1 + 2 = 3 held renders, and a fourth
    // fails.
    if (heldRenders > 1 + cycles.size() / cyclesPerHeldRender) {
        failed = true;
        failure << heldLines.str() << heldRenders << " dropouts in " << cycles.size()
                << " cycles after renders that took their period on the processor: more than a busy machine may hold\n";
    }
    // Here 2500 cycles allow 100, and one more fails. Held renders are not part of this count.
    if (lateWakeUps * cyclesPerLateWakeUp > cycles.size()) {
        failed = true;
        failure << lateWakeUps << " dropouts after renders that took more than half their period on the processor, in "
                << cycles.size() << " cycles: more than a busy machine may cost\n";
    }
    if (dropouts != dropoutsCounted) {
        failed = true;
        failure << "the driver counted " << dropoutsCounted << " dropouts, the log shows " << dropouts << "\n";
    }
    if (failed) return failure;
    return ::testing::AssertionSuccess() << dropouts << " dropouts, none of the engine's doing, in " << cycles.size()
                                         << " cycles";
}

} // namespace cadenzio::testing
