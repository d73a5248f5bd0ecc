// What the callbacks of a timeline lane's mouse layer received, in order, and
// whether each call came on a later turn of the main loop or inside the mouse
// event: the recorder the lane tests share.
#pragma once

#include "ui/lanes/RulerScrubReportPrinting.hpp"
#include "ui/timeline/TimelineLaneMouseRouter.hpp"

#include <cmath>
#include <ostream>
#include <variant>
#include <vector>

namespace cadenzio::test {

struct LaneCall {
    enum Kind { scrub, trimStart, trimEnd, trimBegan, trimEnded, add, move, remove } kind;
    /// The scrub event (scrub only).
    TimelineScrubEvent event = TimelineScrubEvent::began();
    AutomatableParameter parameter = AutomatableParameter::volume;
    Uuid pointID = Uuid();
    double seconds = 0;
    double value = 0;

    /// Scrub and trim calls are posted; the automation calls are not.
    bool isPosted() const { return kind <= trimEnded; }
};

inline LaneCall scrubbed(TimelineScrubEvent event) { return {LaneCall::scrub, event}; }
inline LaneCall trimStarted(double seconds) { return {.kind = LaneCall::trimStart, .seconds = seconds}; }
inline LaneCall trimEnded(double seconds) { return {.kind = LaneCall::trimEnd, .seconds = seconds}; }
inline const LaneCall trimBegan{LaneCall::trimBegan};
inline const LaneCall trimDone{LaneCall::trimEnded};
inline LaneCall added(AutomatableParameter parameter, double seconds, double value) {
    return {.kind = LaneCall::add, .parameter = parameter, .seconds = seconds, .value = value};
}
inline LaneCall moved(AutomatableParameter parameter, const Uuid& id, double seconds, double value) {
    return {LaneCall::move, TimelineScrubEvent::began(), parameter, id, seconds, value};
}
inline LaneCall removed(AutomatableParameter parameter, const Uuid& id) {
    return {.kind = LaneCall::remove, .parameter = parameter, .pointID = id};
}

/// Equal kinds, parameters and ids, and times and values within a billionth.
inline bool operator==(const LaneCall& a, const LaneCall& b) {
    const auto close = [](double x, double y) { return std::abs(x - y) <= 1e-9; };
    const auto eventSeconds = [](const TimelineScrubEvent& event) {
        if (const auto* moved = event.as<TimelineScrubEvent::Moved>()) return moved->seconds;
        if (const auto* ended = event.as<TimelineScrubEvent::Ended>()) return ended->seconds;
        return 0.0;
    };
    return a.kind == b.kind && a.event.value().index() == b.event.value().index() &&
           close(eventSeconds(a.event), eventSeconds(b.event)) && a.parameter == b.parameter &&
           a.pointID == b.pointID && close(a.seconds, b.seconds) && close(a.value, b.value);
}

inline void PrintTo(const LaneCall& call, std::ostream* out) {
    static const char* const parameters[] = {"volume", "pan", "mute"};
    const char* parameter = parameters[static_cast<int>(AutomatableParameter::Value(call.parameter))];
    switch (call.kind) {
    case LaneCall::scrub: PrintTo(call.event, out); break;
    case LaneCall::trimStart: *out << "trimStart(" << call.seconds << ")"; break;
    case LaneCall::trimEnd: *out << "trimEnd(" << call.seconds << ")"; break;
    case LaneCall::trimBegan: *out << "trimBegan"; break;
    case LaneCall::trimEnded: *out << "trimEnded"; break;
    case LaneCall::add: *out << "add(" << parameter << ", " << call.seconds << ", " << call.value << ")"; break;
    case LaneCall::move:
        *out << "move(" << parameter << ", " << call.pointID.string() << ", " << call.seconds << ", " << call.value
             << ")";
        break;
    case LaneCall::remove: *out << "remove(" << parameter << ", " << call.pointID.string() << ")"; break;
    }
}

/// Records every call into `calls`; `insideEvent` tells whether a mouse event is
/// being handled when a call comes, which the recorder notes as not posted.
struct LaneCallRecorder {
    std::vector<LaneCall> calls;
    /// For each call, whether it came outside the mouse event that caused it.
    std::vector<bool> cameLater;
    bool insideEvent = false;

    void record(LaneCall call) {
        calls.push_back(std::move(call));
        cameLater.push_back(!insideEvent);
    }

    /// Sets the router's eight callbacks to record here.
    void wire(TimelineLaneMouseRouter& router) {
        router.onScrub = [this](const TimelineScrubEvent& event) { record(scrubbed(event)); };
        router.onTrimStartDrag = [this](double seconds) { record(trimStarted(seconds)); };
        router.onTrimEndDrag = [this](double seconds) { record(trimEnded(seconds)); };
        router.onTrimDragBegan = [this] { record(trimBegan); };
        router.onTrimDragEnded = [this] { record(trimDone); };
        router.onAddPoint = [this](AutomatableParameter parameter, double seconds, double value) {
            record(added(parameter, seconds, value));
        };
        router.onMovePoint = [this](AutomatableParameter parameter, const Uuid& id, double seconds, double value) {
            record(moved(parameter, id, seconds, value));
        };
        router.onRemovePoint = [this](AutomatableParameter parameter, const Uuid& id) {
            record(removed(parameter, id));
        };
    }

    /// True when every scrub and trim call came later and every automation call inside its event.
    bool timingsRight() const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].isPosted() != cameLater[i]) return false;
        return true;
    }
};

} // namespace cadenzio::test
