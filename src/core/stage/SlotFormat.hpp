// The words and clock times of a playlist's time-slot status, as every display of
// the slot shows them: the one-line verdict, the latest start and end of the slot,
// and the spare time with its sign.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/timing/SlotStatus.hpp"

#include <optional>
#include <string>

namespace cadenzio::SlotFormat {

/// "Spare +4:30", "Tight −0:20" or "Over −1:10 – skip something", by the same
/// bounds as the status's level. Translated.
std::string headline(const SlotStatus& status);

/// "Latest start 20:15 · slot ends 21:00" (with "—" for an unknown end) when the
/// latest start is known, else "Slot ends at 21:00", else none. Translated.
std::optional<std::string> detail(const SlotStatus& status);

/// A time of day in the short style of the interface language, in the system's
/// time zone; "—" for a date that cannot be shown.
std::string clock(Date date);

/// "+" (also for zero) or "−" (U+2212) and the clock text of the amount: "+4:30",
/// "−1:10". A value that is not finite shows its sign and "0:00".
std::string signedDuration(double seconds);

} // namespace cadenzio::SlotFormat
