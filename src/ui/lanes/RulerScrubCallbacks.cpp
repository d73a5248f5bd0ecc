/*
 * Passes a report to the callback matching its kind by visiting the variant it holds,
 * synchronously and on the caller's thread.
 */
#include "ui/lanes/RulerScrubCallbacks.hpp"

namespace cadenzio {

namespace {

// Calling an empty std::function throws std::bad_function_call, hence this test before each call.
template <class Callback, class... Args>
void callIfSet(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

// Joins the lambdas into one overload set; without the using declaration, calls would be ambiguous
// between the bases.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

void RulerScrubCallbacks::deliver(const RulerScrubReport& report) const {
    using R = RulerScrubReport;
    // There is no generic handler, so a new alternative in Case fails to compile until it gets a
    // lambda here.
    std::visit(Overloaded{
                   [&](const R::Scrub& scrub) { callIfSet(onScrub, scrub.event); },
                   [&](const R::TrimStartDrag& drag) { callIfSet(onTrimStartDrag, drag.seconds); },
                   [&](const R::TrimEndDrag& drag) { callIfSet(onTrimEndDrag, drag.seconds); },
                   [&](const R::TrimDragBegan&) { callIfSet(onTrimDragBegan); },
                   [&](const R::TrimDragEnded&) { callIfSet(onTrimDragEnded); },
                   [&](const R::MarkerDrag& drag) { callIfSet(onMarkerDrag, drag.id, drag.seconds); },
                   [&](const R::MarkerDragEnded&) { callIfSet(onMarkerDragEnded); },
                   [&](const R::MarkerDoubleClick& click) { callIfSet(onMarkerDoubleClick, click.id, click.seconds); },
                   [&](const R::MarkerDelete& marker) { callIfSet(onMarkerDelete, marker.id); },
               },
               report.value());
}

} // namespace cadenzio
