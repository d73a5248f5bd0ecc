// The values of the pause length editor: its stepper's range and step, and the
// preset lengths offered as buttons, in seconds.
#pragma once

#include <array>
#include <optional>

namespace cadenzio::PauseLengthSteps {

inline constexpr double minimumSeconds = 1;
inline constexpr double maximumSeconds = 3600;
inline constexpr double stepSeconds = 5;
inline constexpr std::array<double, 4> presetSeconds{10, 30, 60, 120};

/// One step up or down from `seconds`, held within the range; none when the step
/// would not change the value (the stepper's arrow is then disabled).
std::optional<double> stepped(double seconds, bool up);

} // namespace cadenzio::PauseLengthSteps
