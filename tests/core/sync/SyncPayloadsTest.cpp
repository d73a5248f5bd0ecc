/*
 * Tests three payload records apart from the envelope: meter levels, track waveforms and stage
 * timing. Each is checked for its exact JSON, for reading that text back, and for refusing
 * incomplete or non-finite data. The meter and waveform tests also pin down the lossy steps,
 * rounding to thousandths and packing to one byte a point, whose edges decide what the receiver
 * sees.
 */
#include "core/sync/MeterFrame.hpp"
#include "core/sync/StageInfo.hpp"
#include "core/sync/WaveformSet.hpp"
#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Dereferences without a check, so the text must be a valid identifier. Use it for literals, not
// for input under test.
Uuid id(const char* text) { return *Uuid::fromString(text); }

using testing::readJson;
using testing::writeJson;

TEST(MeterFrame, QuantizesToThousandthsHalvesAwayFromZero) {
    // 0.0625 is exact in binary, so 62.5 thousandths is a true half and goes to 63, or to -63 for
    // the negative. Infinities pass through unchanged, which leaves it to the JSON writer to
    // refuse them.
    const std::pair<float, float> cases[] = {
        {0.0625f, 0.063f}, {-0.0625f, -0.063f}, {0.1234f, 0.123f}, {0.0004f, 0.0f},
        {0.0005f, 0.001f}, {1.0f, 1.0f},        {kInf, kInf},      {-kInf, -kInf},
    };
    for (const auto& [value, expected] : cases) {
        const MeterFrame rounded = MeterFrame{{value}, {value}}.quantized();
        EXPECT_EQ(rounded, (MeterFrame{{expected}, {expected}})) << value;
    }
    // NaN is not equal to itself, so this case cannot sit in the table above.
    EXPECT_TRUE(std::isnan(MeterFrame{{kNaN}, {}}.quantized().channelLevels.at(0)));
    EXPECT_EQ(MeterFrame{}.quantized(), MeterFrame{});
    EXPECT_EQ(writeJson(MeterFrame{{0.0625f, 0.1234f}, {}}.quantized()),
              R"({"channelLevels":[0.063,0.123],"groupPeaks":[]})");
}

TEST(MeterFrame, SilentUnlessSomeValueIsAboveZero) {
    // Both lists count: one group peak of 0.001 is enough to end silence. Negative values and NaN
    // are not above zero, so a frame holding nothing else is silent, as is an empty one.
    const std::pair<MeterFrame, bool> cases[] = {
        {MeterFrame{{0.0f, -0.5f}, {}}, true},       {MeterFrame{{kNaN}, {}}, true},         {MeterFrame{}, true},
        {MeterFrame{{0.0f, 0.0f}, {0.001f}}, false}, {MeterFrame{{-kInf, 0.2f}, {}}, false},
    };
    for (const auto& [frame, silent] : cases) EXPECT_EQ(frame.isSilent(), silent) << writeJson(frame.quantized());
}

TEST(MeterFrame, JsonRoundTripsAndRefusesNonFiniteValues) {
    const MeterFrame frame{{0.5f, 0.25f, 0.1f}, {0.75f}};
    EXPECT_EQ(readJson<MeterFrame>(writeJson(frame)), frame);
    // Key order and unknown keys do not matter, and a whole number is accepted as a level.
    EXPECT_EQ(readJson<MeterFrame>(R"({"groupPeaks":[],"extra":1,"channelLevels":[1]})"), (MeterFrame{{1.0f}, {}}));
    EXPECT_THROW(encodeJson(MeterFrame{{0.5f, kInf}, {}}), JsonEncodingError);
    EXPECT_THROW(encodeJson(MeterFrame{{}, {kNaN}}), JsonEncodingError);
    // Both lists are required even if empty, and a string in place of a level is an error.
    for (const char* bad : {R"({"channelLevels":[]})", R"({"channelLevels":[1],"groupPeaks":["x"]})"})
        EXPECT_THROW(readJson<MeterFrame>(bad), JsonDecodingError) << bad;
}

TEST(TrackWaveform, PacksOneByteAPointClampedToUnitRange) {
    // The byte is the value times 255, rounded with halves up: 0.5 gives 127.5 and so 128, 1/510
    // gives 0.5 and so 1, and a value just below that gives 0. Values outside 0 to 1 are clamped,
    // and NaN becomes 0.
    const std::pair<float, std::uint8_t> cases[] = {
        {0.0f, 0},
        {0.2f, 51},
        {0.5f, 128},
        {1.0f, 255},
        {1.7f, 255},
        {-0.2f, 0},
        {kNaN, 0},
        {kInf, 255},
        {-kInf, 0},
        {1.0f / 510.0f, 1},
        {0.5f / 255.0f - 1e-6f, 0},
    };
    for (const auto& [value, byte] : cases) {
        const float values[] = {value};
        EXPECT_EQ(TrackWaveform(Uuid(), values, {}).peaks.bytes, std::vector<std::uint8_t>{byte}) << value;
    }
    EXPECT_TRUE(TrackWaveform(Uuid(), {}, {}).peaks.bytes.empty());
}

TEST(TrackWaveform, UnpacksBytesAsFractionsOf255) {
    TrackWaveform waveform;
    waveform.peaks.bytes = {0, 128, 255};
    // Packing is not reversed exactly: 0.5 is stored as 128 and comes back as about 0.502.
    // Comparisons after a round trip must use the byte fraction.
    EXPECT_EQ(waveform.decodedPeaks(), (std::vector<float>{0.0f, 128.0f / 255.0f, 1.0f}));
    EXPECT_FLOAT_EQ(waveform.decodedPeaks()[1], 0.5019608f);
    // An absent RMS and an empty one look the same once decoded.
    EXPECT_TRUE(waveform.decodedRMS().empty());
}

TEST(TrackWaveform, JsonLeavesOutAbsentRMSAndReadsUuidInEitherCase) {
    const Uuid track = id("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    // As bytes the peaks are 255 and 0, hence "/wA=" with its slash escaped in the JSON. The RMS
    // of 0.5 is byte 128, hence "gA==".
    const float peaks[] = {1.0f, 0.0f};
    const float rms[] = {0.5f};
    // An empty RMS list passed to the constructor leaves the field absent, so no "rms" key is
    // written.
    EXPECT_EQ(writeJson(TrackWaveform(track, peaks, {})),
              R"({"trackID":"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9","peaks":"\/wA="})");
    const TrackWaveform withRMS(track, peaks, rms);
    EXPECT_EQ(writeJson(withRMS), R"({"trackID":"0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9","peaks":"\/wA=","rms":"gA=="})");
    EXPECT_EQ(readJson<TrackWaveform>(writeJson(withRMS)), withRMS);

    // The identifier is compared by value, so lower case equals the upper-case form that is
    // written. A null RMS counts as absent.
    const auto lower =
        readJson<TrackWaveform>(R"({"trackID":"0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9","peaks":"","rms":null})");
    EXPECT_EQ(lower.trackID, track);
    EXPECT_FALSE(lower.rms.has_value());
    // An optional field may be missing, but if it is present it must be valid: the bad RMS text is
    // an error and is not dropped.
    for (const char* bad : {R"({"trackID":"0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9","peaks":"/w"})",
                            R"({"trackID":"0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9","peaks":"","rms":"*A=="})",
                            R"({"trackID":"0a1b2c3d","peaks":""})", R"({"peaks":""})"})
        EXPECT_THROW(readJson<TrackWaveform>(bad), JsonDecodingError) << bad;
}

TEST(WaveformSet, BuildsOneEntryPerPeakTrackInIdentifierTextOrder) {
    // The leading characters make the text order 0, 9, A, while the set below is given them as 9,
    // A, 0. The order of entries must therefore come from the constructor.
    const Uuid nine = id("9FFFFFFF-0000-4000-8000-000000000000");
    const Uuid zero = id("0FFFFFFF-0000-4000-8000-000000000000");
    const Uuid letterA = id("A0000000-0000-4000-8000-000000000000");
    // This identifier sorts before the others, but it has no peaks. An RMS list alone must not
    // create an entry.
    const Uuid rmsOnly = id("00000000-0000-4000-8000-000000000000");
    const Uuid song = id("5EC0DE00-0000-4000-8000-000000000000");
    const WaveformSet set(song, {{nine, {0.2f}}, {letterA, {1.0f}}, {zero, {0.5f}}},
                          {{zero, {0.2f, 0.2f}}, {rmsOnly, {1.0f}}});
    ASSERT_EQ(set.tracks.size(), 3u);
    EXPECT_EQ(set.tracks[0].trackID, zero);
    EXPECT_EQ(set.tracks[1].trackID, nine);
    EXPECT_EQ(set.tracks[2].trackID, letterA);
    EXPECT_EQ(set.tracks[0].rms->bytes, (std::vector<std::uint8_t>{51, 51}));
    EXPECT_FALSE(set.tracks[1].rms.has_value());
    EXPECT_EQ(set.decodedRMS().size(), 1u);
    // 0.2 was packed as 51, so the decoded peak is 51/255.
    EXPECT_EQ(set.decoded().at(nine), std::vector<float>{51.0f / 255.0f});
    EXPECT_EQ(readJson<WaveformSet>(writeJson(set)), set);

    // Without a song the "songID" key is left out, while "tracks" is written even when empty.
    EXPECT_EQ(writeJson(WaveformSet(std::nullopt, {}, {})), R"({"tracks":[]})");
}

TEST(WaveformSet, ReadSetKeepsOrderAndRepeatsAndDecodesTheFirstOfEach) {
    // The first and third rows name the same track in different letter case. Reading neither sorts
    // nor merges them, unlike building a set from lists.
    const auto set = readJson<WaveformSet>(R"({"tracks":[
        {"trackID":"B0000000-0000-4000-8000-000000000000","peaks":"AA=="},
        {"trackID":"A0000000-0000-4000-8000-000000000000","peaks":"gA=="},
        {"trackID":"b0000000-0000-4000-8000-000000000000","peaks":"/w==","rms":"/w=="}]})");
    ASSERT_EQ(set.tracks.size(), 3u);
    const Uuid b = id("B0000000-0000-4000-8000-000000000000");
    EXPECT_EQ(set.tracks[0].trackID, b);
    EXPECT_FALSE(set.songID.has_value());
    // The first entry for the track wins, giving 0.0 and not the 1.0 of its repeat.
    EXPECT_EQ(set.decoded().at(b), std::vector<float>{0.0f});
    // The first entry has no RMS, so the value comes from the first one that does, the repeat.
    EXPECT_EQ(set.decodedRMS().at(b), std::vector<float>{1.0f});
    EXPECT_THROW(readJson<WaveformSet>(R"({"tracks":[{"trackID":"B0000000-0000-4000-8000-000000000000"}]})"),
                 JsonDecodingError);
    // A malformed song identifier is an error, although leaving the key out is allowed.
    EXPECT_THROW(readJson<WaveformSet>(R"({"songID":"nope","tracks":[]})"), JsonDecodingError);
}

TEST(StageInfo, JsonLeavesOutAbsentSlotAndRequiresBothThresholds) {
    // Whole seconds are written without a decimal point. The empty slot start leaves no key
    // behind.
    EXPECT_EQ(writeJson(StageInfo{std::nullopt, 30, 300}), R"({"songWarningSeconds":30,"playlistWarningSeconds":300})");
    const StageInfo full{12.5, 30, 300};
    EXPECT_EQ(readJson<StageInfo>(writeJson(full)), full);
    EXPECT_EQ(
        readJson<StageInfo>(R"({"slotStartedAgoSeconds":null,"songWarningSeconds":1,"playlistWarningSeconds":2})"),
        (StageInfo{std::nullopt, 1, 2}));
    EXPECT_THROW(readJson<StageInfo>(R"({"songWarningSeconds":30})"), JsonDecodingError);
    EXPECT_THROW(encodeJson(StageInfo{std::numeric_limits<double>::infinity(), 30, 300}), JsonEncodingError);
}

} // namespace
} // namespace cadenzio
