// The settings keys of this edition, all in the application's settings store.
#pragma once

#include <string_view>

namespace cadenzio::OrvoSettingsKeys {

/// "light" or "dark"; anything else reads as dark.
inline constexpr std::string_view theme = "orvoTheme";
inline constexpr std::string_view sendCrashReports = "orvoSendCrashReports";
inline constexpr std::string_view remoteEnabled = "orvoRemoteEnabled";
inline constexpr std::string_view remotePIN = "orvoRemotePIN";
/// The open playlist file's absolute path, or "docs:" and a path in the user's documents folder.
inline constexpr std::string_view lastPlaylistPath = "orvoLastPlaylistPath";
/// The working folder, item and position (seconds, to 0.1 s) to resume at the next start.
inline constexpr std::string_view resumePlaylistPath = "orvoResumePlaylistPath";
inline constexpr std::string_view resumeItemID = "orvoResumeItemID";
inline constexpr std::string_view resumeSeconds = "orvoResumeSeconds";
/// Device UID to [left, right] output channel.
inline constexpr std::string_view patchByDevice = "orvoPatchByDevice";
inline constexpr std::string_view crashCheckedAt = "orvoCrashCheckedAt";

} // namespace cadenzio::OrvoSettingsKeys
