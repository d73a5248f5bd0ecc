/*
 * Picks the release notes to show by comparing the running version with the one stored in the
 * settings. pending reads the stored version, itemKeys selects the English keys from the built-in
 * lists through isNewer, and translated turns them into texts. The lists must stay ordered newest
 * first, because itemKeys and latest rely on the first match or entry. The only state that changes
 * is the stored version, written through markSeen.
 */
#include "core/reports/WhatsNew.hpp"

#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace cadenzio::WhatsNew {
namespace {

// The list is built on first use and lives until the process ends, so the spans handed out by
// releases stay valid.
const std::vector<Release>& orvoReleases() {
    static const std::vector<Release> list = {
        {"0.47.0",
         {"Fade-in and fade-out for each song – drag the white handles at the top of the trim lines.",
          "Remove several songs at once – Select songs in the top bar.",
          "Move in the playing song from the phone – drag along the line under the times in Cadenzio Orvo "
          "Remote."}},
    };
    return list;
}

const std::vector<Release>& orvoRemoteReleases() {
    static const std::vector<Release> list = {
        {"0.47.0",
         {"Move in the playing song – drag a finger along the line under the times. Playback jumps when you lift "
          "the finger.",
          "Needs Cadenzio Orvo 0.47.0 or newer on the computer, iPad or Android tablet."}},
    };
    return list;
}

/// A component as a signed decimal integer; anything else (also one out of range) is 0.
std::int64_t componentValue(std::string_view text) {
    if (text.starts_with('+')) {
        // from_chars accepts a minus sign but no plus, so the plus is removed first. A second sign
        // is refused, or "+-5" would be read as -5.
        text.remove_prefix(1);
        if (text.starts_with('+') || text.starts_with('-')) return 0;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits followed by other characters count as a failure too: "12b" gives 0, not 12.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::vector<std::int64_t> components(std::string_view version) {
    std::vector<std::int64_t> values;
    while (!version.empty()) {
        const std::size_t dot = std::min(version.find('.'), version.size());
        // An empty stretch between dots adds nothing, so "1..2" becomes 1, 2.
        if (dot > 0) values.push_back(componentValue(version.substr(0, dot)));
        version.remove_prefix(std::min(dot + 1, version.size()));
    }
    return values;
}

Notes translated(std::string_view version, const std::vector<std::string>& keys) {
    Notes notes{std::string(version), {}};
    // Translated at each call, so the texts follow the lookup L makes at that moment.
    for (const std::string& key : keys) notes.items.push_back(L(key));
    return notes;
}

} // namespace

std::string_view rawValue(App app) { return app == App::orvo ? "orvo" : "orvoRemote"; }

std::optional<App> appFromRawValue(std::string_view raw) {
    if (raw == "orvo") return App::orvo;
    if (raw == "orvoRemote") return App::orvoRemote;
    return std::nullopt;
}

std::span<const Release> releases(App app) { return app == App::orvo ? orvoReleases() : orvoRemoteReleases(); }

bool isNewer(std::string_view version, std::string_view than) {
    const auto a = components(version);
    const auto b = components(than);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Padding with 0 makes "0.47" and "0.47.0" equal, so neither is newer.
        const std::int64_t left = i < a.size() ? a[i] : 0;
        const std::int64_t right = i < b.size() ? b[i] : 0;
        if (left != right) return left > right;
    }
    return false;
}

std::vector<std::string> itemKeys(std::span<const Release> releases, std::string_view version,
                                  const std::optional<std::string>& seen, bool hadPreviousRun) {
    std::vector<std::string> keys;
    if (!seen) {
        if (!hadPreviousRun) return keys;
        for (const Release& release : releases)
            if (!isNewer(release.version, version)) return release.items;
        return keys;
    }
    for (const Release& release : releases)
        if (isNewer(release.version, *seen) && !isNewer(release.version, version))
            keys.insert(keys.end(), release.items.begin(), release.items.end());
    return keys;
}

std::optional<Notes> pending(App app, std::string_view version, bool hadPreviousRun, SettingsStore& settings) {
    const std::optional<std::string> seen = settings.string(seenVersionKey);
    // Compares the exact text; an absent value equals no version. "0.47" against "0.47.0" passes
    // on, but then selects no items and is marked seen below.
    if (seen == version) return std::nullopt;
    const auto keys = itemKeys(releases(app), version, seen, hadPreviousRun);
    if (keys.empty()) {
        // Also records a fresh installation, so that its next update has a version to compare
        // with. For a file-backed store this writes the file and may throw FileError.
        markSeen(version, settings);
        return std::nullopt;
    }
    return translated(version, keys);
}

std::optional<Notes> latest(App app, std::string_view version) {
    const auto list = releases(app);
    // Guards front(), which must not be called on an empty span.
    if (list.empty()) return std::nullopt;
    return translated(version, list.front().items);
}

void markSeen(std::string_view version, SettingsStore& settings) {
    settings.setString(seenVersionKey, std::string(version));
}

} // namespace cadenzio::WhatsNew
