// One file offered to the playlist (chosen in the add-songs panel, dropped on
// the playlist or found in the demonstration folder) and what it turned out to
// be: an audio file, a video whose sound can be added, a playlist file of this
// edition, or a file that cannot be added, with the reason the operator reads.
#pragma once

#include <array>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>

namespace cadenzio {

struct OrvoImportItem {
    struct Kind {
        enum class Case { rejected, audio, video, playlist };

        Case value = Case::audio;
        /// Why a rejected file cannot be added, already translated; empty otherwise.
        std::string reason;

        static Kind rejected(std::string reason) { return {Case::rejected, std::move(reason)}; }
        static Kind audio() { return {Case::audio, {}}; }
        static Kind video() { return {Case::video, {}}; }
        static Kind playlist() { return {Case::playlist, {}}; }

        bool operator==(const Kind&) const = default;
    };

    /// Extensions known as video only to reject such files with a conversion hint.
    static constexpr std::array<std::string_view, 17> videoExtensions = {"mp4",  "mov",  "m4v", "3gp",  "3g2", "mpg",
                                                                         "mpeg", "vob",  "mts", "m2ts", "ts",  "avi",
                                                                         "mkv",  "webm", "wmv", "flv",  "ogv"};

    /// What the file is, by its contents; a file that cannot be read is rejected
    /// with the system's reason (an empty one as empty), never an error. Reads the
    /// file: any thread but the main one. A stop requested meanwhile ends the
    /// reading, and the answer means nothing then.
    static OrvoImportItem classify(const std::filesystem::path& url, std::stop_token stop = {});

    std::filesystem::path url;
    Kind kind;

    bool operator==(const OrvoImportItem&) const = default;
};

} // namespace cadenzio
