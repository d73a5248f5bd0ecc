/*
 * Checks that click settings pull numbers into range however they are made, by constructor or from
 * JSON, and that lengths, time signature and stored text follow from the kept values. Out-of-range
 * numbers in a file are corrected silently, whereas missing keys, wrong types and unknown sounds
 * are errors. The raw sound texts are pinned because they are the form in which a sound is stored.
 */
#include "core/model/ClickSettings.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace cadenzio {
namespace {

using testing::readJson;
using testing::writeJson;

// Fixes the remaining arguments to values already in range, so a test varies just tempo and metre.
ClickSettings settings(double bpm, int beatsPerBar, int beatUnit) {
    return ClickSettings(bpm, beatsPerBar, beatUnit, ClickSound::woodblock, 1, 0.7, 1, 0.4, 0, false, std::nullopt);
}

TEST(ClickSettings, MakingNormalizesEveryNumber) {
    // Tempo rises to 30, beats to 1, and the unsupported beat unit 3 becomes 4. Levels are held
    // between 0 and 1, the subdivision 3 falls back to 1, and the first beat cannot lie before 0.
    const ClickSettings low(10, 0, 3, ClickSound::beep, -1, 2, 3, 1.5, -2, true, std::nullopt);
    EXPECT_EQ(low, ClickSettings(30, 1, 4, ClickSound::beep, 0, 1, 1, 1, 0, true, std::nullopt));

    const double nan = std::nan("");
    // NaN compares false with all numbers, so a plain clamp could let it through; here it ends at
    // the lower limit of each field.
    const ClickSettings notANumber(nan, -7, 8, ClickSound::hihat, nan, nan, 4, nan, nan, false, std::nullopt);
    EXPECT_EQ(notANumber, ClickSettings(30, 1, 8, ClickSound::hihat, 0, 0, 4, 0, 0, false, std::nullopt));

    // Reads the fields one by one, because comparing two ClickSettings objects sends the expected
    // values through the same constructor and could hide a wrong limit. Beat units other than 4
    // and 8 become 4, even 2 and 16.
    const struct {
        double bpm;
        int beatsPerBar, beatUnit;
        double keptBPM;
        int keptBeats, keptUnit;
    } cases[] = {
        {500, 17, 8, 300, 16, 8},
        {30, 1, 4, 30, 1, 4},
        {300, 16, 16, 300, 16, 4},
        {97.5, 2, 2, 97.5, 2, 4},
    };
    for (const auto& c : cases) {
        const auto s = settings(c.bpm, c.beatsPerBar, c.beatUnit);
        EXPECT_EQ(s.bpm, c.keptBPM);
        EXPECT_EQ(s.beatsPerBar, c.keptBeats);
        EXPECT_EQ(s.beatUnit, c.keptUnit);
    }
    for (int subdivision : {1, 2, 4}) {
        EXPECT_EQ(ClickSettings(120, 4, 4, ClickSound::beep, 1, 1, subdivision, 1, 0, false, {}).subdivision,
                  subdivision);
    }
}

TEST(ClickSettings, BeatAndBarLengthsAndTimeSignature) {
    const auto sixEight = settings(120, 6, 8);
    // At 120 bpm a quarter lasts 60 / 120 = 0.5 s, an eighth half of that, and six of them 1.5 s.
    // The tempo counts quarters whatever the beat unit.
    EXPECT_DOUBLE_EQ(sixEight.beatSeconds(), 0.25);
    EXPECT_DOUBLE_EQ(sixEight.barSeconds(), 1.5);
    EXPECT_EQ(sixEight.timeSignatureText(), "6/8");
    const auto fourFour = settings(120, 4, 4);
    EXPECT_DOUBLE_EQ(fourFour.beatSeconds(), 0.5);
    EXPECT_EQ(fourFour.timeSignatureText(), "4/4");
}

TEST(ClickSettings, JsonFormDefaultsAndNormalizationOnReading) {
    ClickSettings full(132.5, 7, 8, ClickSound::hihat, 0.9, 0.6, 4, 0.3, 1.25, true, testing::testId(3));
    const std::string text = R"({"bpm":132.5,"beatsPerBar":7,"beatUnit":8,"sound":"hihat","accentLevel":0.9,)"
                             R"("beatLevel":0.6,"subdivision":4,"subdivisionLevel":0.3,"firstBeatSeconds":1.25,)"
                             R"("fromFileStart":true,"referenceTrackID":"00000000-0000-0000-0000-000000000003"})";
    // Compares the text itself, so the order of keys and the form of numbers are fixed as well.
    EXPECT_EQ(writeJson(full), text);
    EXPECT_EQ(readJson<ClickSettings>(text), full);

    // Left without its closing brace so that further keys can be appended. The beat count does not
    // fit a 32-bit int, yet it must be limited to 16 rather than wrap or fail.
    const std::string nine = R"({"bpm":1000,"beatsPerBar":99999999999,"beatUnit":6,"sound":"beep","accentLevel":-1,)"
                             R"("beatLevel":0.5,"subdivision":3,"subdivisionLevel":2,"firstBeatSeconds":-4)";
    const auto read = readJson<ClickSettings>(nine + "}");
    EXPECT_EQ(read, ClickSettings(300, 16, 4, ClickSound::beep, 0, 0.5, 1, 1, 0, false, std::nullopt));
    // An absent track leaves its key out, while fromFileStart is written even when false. On
    // reading, a missing or null fromFileStart both mean false.
    EXPECT_EQ(writeJson(read).find("referenceTrackID"), std::string::npos);
    EXPECT_NE(writeJson(read).find(R"("fromFileStart":false)"), std::string::npos);
    EXPECT_EQ(readJson<ClickSettings>(nine + R"(,"fromFileStart":null})"), read);

    using K = JsonErrorKind;
    // A missing key is reported with an empty path, the other errors with the field's name. A
    // fraction where an integer belongs counts as corrupted data, not as a type mismatch, because
    // it is still a number.
    testing::expectReadErrors<ClickSettings>({
        {R"({"bpm":120,"beatsPerBar":4,"beatUnit":4,"sound":"beep","accentLevel":1,"beatLevel":1,"subdivision":1,)"
         R"("firstBeatSeconds":0})",
         K::keyNotFound, ""},
        {R"({"bpm":120,"beatsPerBar":4,"beatUnit":4,"sound":"clave","accentLevel":1,"beatLevel":1,"subdivision":1,)"
         R"("subdivisionLevel":1,"firstBeatSeconds":0})",
         K::dataCorrupted, "sound"},
        {R"({"bpm":"fast","beatsPerBar":4,"beatUnit":4,"sound":"beep","accentLevel":1,"beatLevel":1,)"
         R"("subdivision":1,"subdivisionLevel":1,"firstBeatSeconds":0})",
         K::typeMismatch, "bpm"},
        {R"({"bpm":120,"beatsPerBar":4.5,"beatUnit":4,"sound":"beep","accentLevel":1,"beatLevel":1,)"
         R"("subdivision":1,"subdivisionLevel":1,"firstBeatSeconds":0})",
         K::dataCorrupted, "beatsPerBar"},
    });
}

TEST(ClickSound, RawTexts) {
    const std::string_view raws[] = {"woodblock", "cowbell", "hihat", "beep"};
    // Guards the indexing below, and fails when a sound is added without its text being listed
    // here.
    ASSERT_EQ(ClickSound::allCases().size(), std::size(raws));
    for (std::size_t i = 0; i < std::size(raws); ++i) {
        EXPECT_EQ(ClickSound::allCases()[i].rawValue(), raws[i]);
        EXPECT_EQ(ClickSound::fromRawValue(raws[i]), ClickSound::allCases()[i]);
    }
    EXPECT_FALSE(ClickSound::fromRawValue("Beep"));
}

} // namespace
} // namespace cadenzio
