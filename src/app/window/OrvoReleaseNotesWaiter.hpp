// The wait for the release notes taken at start-up: once a second, for as long
// as the model holds such notes, the window looks whether it may show them, and
// moves them to the release-notes sheet when music is not playing and the
// problem report form is not open. So notes show a second after the window at
// the earliest, and wait while a show runs or a report is being written.
#pragma once

namespace cadenzio {

class OrvoModel;

namespace OrvoReleaseNotesWaiter {

inline constexpr int intervalMilliseconds = 1000;

/// Whether there is anything to wait for.
bool isWaiting(const OrvoModel& model);
/// One look after a wait: shows the notes when they may be shown. Returns
/// whether notes still wait for another look.
bool look(OrvoModel& model);

} // namespace OrvoReleaseNotesWaiter

} // namespace cadenzio
