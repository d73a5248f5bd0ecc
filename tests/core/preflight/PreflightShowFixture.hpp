// A small show that the pre-show check finds in order, for tests to spoil one
// point at a time: song "Intro" with the stereo track "Mix" in group "Band" on
// outputs 1–2, a playlist "Set" with the song, a running eight-output card "Card",
// every file read, keep-awake and the click on.
#pragma once

#include "core/localization/Localization.hpp"
#include "core/preflight/PreflightChecker.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace cadenzio::testing {

/// A fixed id whose text ends in the number: "00000000-0000-4000-8000-0000000000NN".
inline Uuid fixedID(int number) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
    return *Uuid::fromString(text);
}

inline const Uuid introID = fixedID(1);
inline const Uuid mixID = fixedID(11);
inline const Uuid bandID = fixedID(21);
inline const Uuid setID = fixedID(31);

struct PreflightShow {
    ShowDocument document;
    PreflightEnvironment environment;
    PreflightChecker::FileStatusTable fileStatus;

    Song& intro() { return document.songs.front(); }
    TrackDefinition& mix() { return intro().tracks.front(); }
    TrackGroup& band() { return document.groups.front(); }

    /// Adds a track to "Intro"; a track with media is marked as read.
    TrackDefinition& addTrack(int number, std::string name, TrackKind kind, std::optional<std::string> media,
                              std::optional<Uuid> group = bandID) {
        intro().tracks.emplace_back(fixedID(number), std::move(name), kind, group, OutputRouting{}, TrackMixState{},
                                    media);
        if (media) fileStatus[fixedID(number)] = PreflightFileStatus::ok;
        return intro().tracks.back();
    }

    std::vector<PreflightFinding> findings() const {
        return PreflightChecker::findings(document, environment, fileStatus);
    }
    /// The first finding with the id, or null.
    static const PreflightFinding* find(const std::vector<PreflightFinding>& findings, const std::string& id) {
        for (const PreflightFinding& finding : findings)
            if (finding.id == id) return &finding;
        return nullptr;
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> ids;
        for (const PreflightFinding& finding : findings()) ids.push_back(finding.id);
        return ids;
    }
};

inline PreflightShow cleanShow() {
    PreflightShow show;
    TrackGroup band;
    band.id = bandID;
    band.name = "Band";
    band.outputChannels = std::vector<int>{0, 1};
    show.document.groups.push_back(band);

    Song intro;
    intro.id = introID;
    intro.title = "Intro";
    intro.durationSeconds = 245;
    intro.tracks.emplace_back(mixID, "Mix", TrackKind::audioStereo, bandID, OutputRouting{}, TrackMixState{},
                              "intro.wav");
    show.document.songs.push_back(intro);
    Playlist set;
    set.id = setID;
    set.name = "Set";
    set.items.push_back({fixedID(41), introID, std::nullopt, false});
    show.document.playlists.push_back(set);

    show.environment.isShowSaved = true;
    show.environment.audioDeviceName = "Card";
    show.environment.audioDeviceChannelCount = 8;
    show.environment.audioDeviceRunning = true;
    show.environment.keepAwake = true;
    show.environment.clickEnabled = true;
    show.fileStatus[mixID] = PreflightFileStatus::ok;
    return show;
}

/// Makes a language current for the life of the scope.
struct InterfaceLanguage {
    explicit InterfaceLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    ~InterfaceLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
};

} // namespace cadenzio::testing
