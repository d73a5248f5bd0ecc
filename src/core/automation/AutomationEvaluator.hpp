// Reads an automation lane's value at a time: the first and last points hold
// outside the lane, and in between the lane steps or ramps (volume ramps along
// the fader law, so it moves straight in decibels). Runs on the render thread:
// binary search over the sorted points, no allocation, no sorting. To read one
// lane at a run of times, AutomationLaneReader gives the same values cheaper.
#pragma once

#include "core/automation/AutomationLane.hpp"

namespace cadenzio::AutomationEvaluator {

/// The lane's value at `timeSeconds`; `defaultValue` when the lane has no points.
/// A volume that would not be a finite gain is silence (0), and so is the volume
/// of a lane with points read at a time that is not a number.
double value(double timeSeconds, const AutomationLane& lane, double defaultValue) noexcept;

} // namespace cadenzio::AutomationEvaluator
