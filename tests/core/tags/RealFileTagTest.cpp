// Tags of real files written by ffmpeg, checked against the values given to it and
// against TagLib (a test-only reference) on the fields both read.
#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagFixtures.hpp"
#include "core/text/Format.hpp"

#include <gtest/gtest.h>

#include <fileref.h>
#include <infotag.h>
#include <tag.h>
#include <wavfile.h>

#include <cstdlib>
#include <map>

namespace cadenzio {
namespace {

using namespace tagfixtures;

// Everything ffmpeg writes for these formats, apart from its own "software" tag.
const Tags fullSet = tags({{"title", "Modr\u00E1 hodina"},
                           {"artist", "Nova"},
                           {"album", "Sb\u00EDrka"},
                           {"albumArtist", "Various"},
                           {"year", "2021"},
                           {"track", "3/12"},
                           {"genre", "Rock"},
                           {"composer", "Dvo\u0159\u00E1k"},
                           {"comment", "Pozn\u00E1mka"},
                           {"copyright", "2021 Me"}});

enum class Reference {
    fileRef,
    wavInfo, // TagLib's combined WAV tag comes back empty here; its INFO tag is the reference
    none,    // TagLib does not read AIFF text chunks
};

struct RealFile {
    const char* name;
    const char* options; // extra ffmpeg output options
    Tags expected;
    Reference reference;
    // ffmpeg writes an ID3 comment as a "TXXX" frame named "comment", which maps onto
    // "comment" here; TagLib reads comments from "COMM" frames only.
    bool commentIsUserText = false;
};

Tags withoutKeys(const Tags& all, std::initializer_list<std::string_view> dropped) {
    Tags out;
    for (const SongTag& tag : all) {
        if (std::find(dropped.begin(), dropped.end(), tag.key) == dropped.end()) out.push_back(tag);
    }
    return out;
}

const RealFile realFiles[] = {
    {"id3v24.mp3", "", fullSet, Reference::fileRef, true},
    {"id3v23.mp3", "-id3v2_version 3", fullSet, Reference::fileRef, true},
    {"song.flac", "", fullSet, Reference::fileRef},
    {"song.m4a", "", fullSet, Reference::fileRef},
    {"vorbis.ogg", "-c:a libvorbis", fullSet, Reference::fileRef},
    {"song.opus", "", fullSet, Reference::fileRef},
    // RIFF INFO has no album artist or composer chunk.
    {"song.wav", "", withoutKeys(fullSet, {"albumArtist", "composer"}), Reference::wavInfo},
    // AIFF text chunks hold title, comment and copyright; TagLib reads only ID3 chunks there.
    {"text.aiff", "", tags({{"title", "Modr\u00E1 hodina"}, {"comment", "Pozn\u00E1mka"}, {"copyright", "2021 Me"}}),
     Reference::none},
    {"id3.aiff", "-write_id3v2 1", fullSet, Reference::fileRef, true},
};

class RealFileTags : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder();
        for (const RealFile& file : realFiles) {
            const std::string command =
                format("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.2 -metadata 'title=%@' "
                       "-metadata artist=Nova -metadata 'album=%@' -metadata album_artist=Various -metadata date=2021 "
                       "-metadata track=3/12 -metadata genre=Rock -metadata 'composer=%@' -metadata 'comment=%@' "
                       "-metadata 'copyright=2021 Me' %@ '%@'",
                       {"Modr\u00E1 hodina", "Sb\u00EDrka", "Dvo\u0159\u00E1k", "Pozn\u00E1mka", file.options,
                        (folder_->path() / file.name).string()});
            if (std::system(command.c_str()) != 0) failed_ = true;
        }
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        if (failed_) GTEST_SKIP() << "ffmpeg could not write the fixtures; run scripts/setup";
    }

    static inline ScratchFolder* folder_ = nullptr;
    static inline bool failed_ = false;
};

TEST_F(RealFileTags, GiveTheValuesFfmpegWrote) {
    for (const RealFile& file : realFiles) {
        const Tags read = AudioTagReader::read(folder_->path() / file.name);
        EXPECT_EQ(withoutKeys(read, {"software"}), file.expected) << file.name;
    }
}

std::string valueOf(const Tags& tags, std::string_view key) {
    for (const SongTag& tag : tags) {
        if (tag.key == key) return tag.value;
    }
    return {};
}

TEST_F(RealFileTags, AgreeWithTagLibOnTheCommonFields) {
    for (const RealFile& file : realFiles) {
        if (file.reference == Reference::none) continue;
        const std::filesystem::path path = folder_->path() / file.name;
        const TagLib::FileRef reference(path.c_str());
        TagLib::RIFF::WAV::File wave(path.c_str());
        ASSERT_FALSE(reference.isNull()) << file.name;
        const TagLib::Tag& expected = file.reference == Reference::wavInfo ? *wave.InfoTag() : *reference.tag();
        const Tags read = AudioTagReader::read(path);
        const auto text = [](const TagLib::String& s) { return s.to8Bit(true); };
        EXPECT_EQ(valueOf(read, "title"), text(expected.title())) << file.name;
        EXPECT_EQ(valueOf(read, "artist"), text(expected.artist())) << file.name;
        EXPECT_EQ(valueOf(read, "album"), text(expected.album())) << file.name;
        EXPECT_EQ(valueOf(read, "genre"), text(expected.genre())) << file.name;
        if (!file.commentIsUserText) {
            EXPECT_EQ(valueOf(read, "comment"), text(expected.comment())) << file.name;
        }
        EXPECT_EQ(valueOf(read, "year"), format("%u", {expected.year()})) << file.name;
        // A deliberate difference: the track keeps its total ("3/12"); TagLib gives the number alone.
        const std::string track = valueOf(read, "track");
        EXPECT_EQ(track.substr(0, track.find('/')), format("%u", {expected.track()})) << file.name;
    }
}

} // namespace
} // namespace cadenzio
