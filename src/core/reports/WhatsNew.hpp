// The release notes of this edition and of its phone remote, and the rules that
// say which notes are due once after an update: a fresh installation shows
// nothing, an update shows the notes of every release after the one last seen,
// up to the running version. The version whose notes were seen is kept in the
// settings under "whatsNewSeenVersion".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class SettingsStore;

namespace WhatsNew {

inline constexpr std::string_view seenVersionKey = "whatsNewSeenVersion";

/// Whose notes: this desktop application or the phone remote.
enum class App { orvo, orvoRemote };

/// "orvo" or "orvoRemote".
std::string_view rawValue(App app);
/// Exactly one of the raw values; anything else gives no app.
std::optional<App> appFromRawValue(std::string_view raw);

/// One release: its dotted version and its items as English texts (keys of `L`).
struct Release {
    std::string version;
    std::vector<std::string> items;
    bool operator==(const Release&) const = default;
};

/// Notes ready to show: the version named in the sheet and the items, translated.
struct Notes {
    std::string version;
    std::vector<std::string> items;
    const std::string& id() const { return version; }
    bool operator==(const Notes&) const = default;
};

/// The app's releases, newest first.
std::span<const Release> releases(App app);

/// Whether the first dotted version is greater than the second. Empty components
/// are dropped, a component that is not a decimal integer counts as 0, and a
/// missing component counts as 0.
bool isNewer(std::string_view version, std::string_view than);

/// The item keys due for the running version: with a seen version, those of every
/// release after it up to the running one; without one, none for a fresh
/// installation, else those of the newest release not newer than the running one.
std::vector<std::string> itemKeys(std::span<const Release> releases, std::string_view version,
                                  const std::optional<std::string>& seen, bool hadPreviousRun);

/// The notes to show at this start, or none. When nothing is due the running
/// version is marked seen at once; notes that are due are marked seen only when
/// the sheet is closed (`markSeen`).
std::optional<Notes> pending(App app, std::string_view version, bool hadPreviousRun, SettingsStore& settings);

/// The newest release's notes under the given version, whatever was seen; reads
/// and writes nothing.
std::optional<Notes> latest(App app, std::string_view version);

void markSeen(std::string_view version, SettingsStore& settings);

} // namespace WhatsNew
} // namespace cadenzio
