/*
 * Checks how song markers and their click changes are built, named, matched, compared and coded as
 * JSON. Most cases sit in tables that hold an input beside the value expected from it. One rule
 * runs through the tests: the constructors bring numbers into range, while assigning to a marker's
 * field or decoding a marker keeps the number as given. A click change inside a decoded marker is
 * the exception and is normalized. The shared id is constant and the helpers hold no state, so no
 * test depends on another having run.
 */
#include "core/model/SongMarker.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

// The dereference needs the literal to be a valid UUID. The JSON expectations spell out the same
// id, so a change here must be repeated there.
const Uuid kMarkerID = *Uuid::fromString("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Detail stays empty and colour and time are 0, values the constructor leaves alone, so a case
// shows only the effect of the name and the click.
SongMarker marker(std::string name, std::optional<ClickChange> click = std::nullopt) {
    return SongMarker(kMarkerID, std::move(name), "", 0, 0, click);
}

// Goes through the text parser and then the decoder, so a case can give JSON exactly as it would
// be stored.
SongMarker decodeMarker(std::string_view text) { return decodeJson<SongMarker>(parseJsonText(text)); }

TEST(ClickChange, ConstructorKeepsTempoAndMetreInRange) {
    struct Case {
        double bpm;
        std::int64_t beatsPerBar, beatUnit;
        double bpmOut;
        std::int64_t beatsOut, unitOut;
    };
    // Tempo is held to 30 to 300 and beats per bar to 1 to 16, so 500 becomes 300 and 40 beats
    // become 16. The beat unit is not moved to the nearest value: 16, 2 and 0 all become 4, while
    // 8 stays. A tempo that is not a number ends at the lower bound, 30.
    const Case cases[] = {
        {500, 0, 16, 300, 1, 4},  {20, 40, 2, 30, 16, 4}, {kNaN, -3, 0, 30, 1, 4},
        {92.5, 6, 8, 92.5, 6, 8}, {30, 1, 4, 30, 1, 4},   {300, 16, 8, 300, 16, 8},
    };
    for (const auto& c : cases) {
        const ClickChange change(c.bpm, c.beatsPerBar, c.beatUnit, true);
        // Both sides pass through the constructor, so equality alone would accept one that turned
        // both tempos into the same wrong number. The direct look at bpm below rules that out.
        EXPECT_EQ(change, ClickChange(c.bpmOut, c.beatsOut, c.unitOut, true)) << c.bpm << " " << c.beatsPerBar;
        EXPECT_EQ(change.bpm, c.bpmOut);
        EXPECT_TRUE(change.ramp);
    }
}

TEST(SongMarker, ConstructorClampsColourAndTimeButAssignmentDoesNot) {
    struct Case {
        std::int64_t colorIndex;
        double time;
        std::int64_t colorOut;
        double timeOut;
    };
    // Colours run from 0 to 5, so -2 becomes 0 and 9 becomes 5. Times have no upper bound here,
    // but a negative one and NaN both become 0.
    const Case cases[] = {{-2, -1, 0, 0}, {9, kNaN, 5, 0}, {3, 12.5, 3, 12.5}, {5, 0, 5, 0}};
    for (const auto& c : cases) {
        const SongMarker made(kMarkerID, "Verse", "detail", c.colorIndex, c.time, std::nullopt);
        EXPECT_EQ(made.colorIndex, c.colorOut) << c.colorIndex;
        EXPECT_EQ(made.timeSeconds, c.timeOut) << c.time;
    }
    // The limits hold only at construction. Code that writes the fields later can leave a marker
    // out of range, and readers must expect that.
    SongMarker assigned = marker("Verse");
    assigned.colorIndex = 7;
    assigned.timeSeconds = -4;
    EXPECT_EQ(assigned.colorIndex, 7);
    EXPECT_EQ(assigned.timeSeconds, -4);
}

TEST(SongMarker, DisplayName) {
    struct Case {
        std::string name;
        std::optional<ClickChange> click;
        const char* expected;
    };
    // A name wins over the click change, and the tempo text stands in only when the name is empty.
    // Tempos drop trailing zeros and keep six significant digits, so 100 / 3 reads 33.3333.
    const Case cases[] = {
        {"", ClickChange(120, 4, 4, false), "120 BPM 4/4"},
        {"", ClickChange(92.5, 6, 8, false), "92.5 BPM 6/8"},
        {"", ClickChange(100.0 / 3, 4, 4, false), "33.3333 BPM 4/4"},
        {"Bridge", ClickChange(120, 4, 4, false), "Bridge"},
        {"Bridge", std::nullopt, "Bridge"},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(marker(c.name, c.click).displayName(), c.expected) << c.expected;
    EXPECT_TRUE(marker("", ClickChange(120, 4, 4, false)).isClickChange());
    EXPECT_FALSE(marker("Bridge").isClickChange());
}

TEST(SongMarker, MatchKeyKeepsLowerCasedLettersAndNumbersInComposedForm) {
    const std::string composed = "refr\xC3\xA9n";    // é as one code point
    // The two spellings differ in bytes, and the capital R also has to be lowered, yet both must
    // give the same key.
    const std::string decomposed = "Refre\xCC\x81n"; // e + combining acute
    struct Case {
        std::string name;
        std::string expected;
    };
    // Some literals are split after a hex escape because the next letter, such as E or b, is
    // itself a hex digit and would be taken into the escape.
    const Case cases[] = {
        {"Verse 1:", "verse1"},
        {"verse1", "verse1"},
        {"Pre-Chorus", "prechorus"},
        {"  Chorus #2 *", "chorus2"},
        {"", ""},
        {"Refr\xC3\xA9n", composed},
        {decomposed, composed},
        {"\xC5\x98"
         "EKA \xC2\xBD!",
         "\xC5\x99"
         "eka\xC2\xBD"},                     // Ř lower-cased, ½ is a number
        {"Intro \xF0\x9F\x8E\xB8", "intro"}, // a symbol is dropped
        {"a\xFF"
         "b",
         "ab"}, // invalid UTF-8 never survives
    };
    for (const auto& c : cases) EXPECT_EQ(SongMarker::matchKey(c.name), c.expected) << c.name;
}

TEST(SongMarker, JsonKeysInOrderWithClickOnlyWhenPresent) {
    SongMarker full(kMarkerID, "Bridge", "soft", 2, 12.5, ClickChange(92.5, 6, 8, true));
    EXPECT_EQ(writeJsonText(encodeJson(full)),
              R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"Bridge","detail":"soft","colorIndex":2,)"
              R"("timeSeconds":12.5,"click":{"bpm":92.5,"beatsPerBar":6,"beatUnit":8,"ramp":true}})");
    EXPECT_EQ(decodeJson<SongMarker>(encodeJson(full)), full);

    // A ramp is written only when true, so the key disappears here, and a reader has to take its
    // absence as false.
    full.click->ramp = false;
    EXPECT_EQ(writeJsonText(encodeJson(*full.click)), R"({"bpm":92.5,"beatsPerBar":6,"beatUnit":8})");
    full.click.reset();
    EXPECT_EQ(writeJsonText(encodeJson(full)),
              R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"Bridge","detail":"soft","colorIndex":2,)"
              R"("timeSeconds":12.5})");

    // JSON has no notation for infinity, so encoding must fail and name the field instead of
    // writing text that cannot be read back.
    full.timeSeconds = std::numeric_limits<double>::infinity();
    const auto error = testing::encodingError(full);
    ASSERT_TRUE(error) << "a time that is not finite was written";
    EXPECT_EQ(error->codingPath(), "timeSeconds");
}

TEST(SongMarker, DecodingKeepsStoredValuesAndNormalizesTheClickChange) {
    // The id is in lower case and still equals the constant, and the unknown key "extra" is
    // ignored. Colour 7 and time -3 would be clamped by the constructor but survive decoding,
    // while the click goes from 20, 40, 2 to 30, 16, 4.
    const SongMarker read = decodeMarker(
        R"({"id":"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9","name":"Outro","detail":"","colorIndex":7,"timeSeconds":-3,)"
        R"("click":{"bpm":20,"beatsPerBar":40,"beatUnit":2},"extra":true})");
    EXPECT_EQ(read.id, kMarkerID);
    EXPECT_EQ(read.colorIndex, 7);
    EXPECT_EQ(read.timeSeconds, -3);
    EXPECT_EQ(read.click, ClickChange(30, 16, 4, false));

    const SongMarker plain = decodeMarker(
        R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"","detail":"","colorIndex":0,"timeSeconds":0,"click":null})");
    EXPECT_FALSE(plain.click);
}

TEST(SongMarker, DecodingFailsOnMissingOrMistypedKeys) {
    struct Case {
        const char* json;
        JsonErrorKind kind;
        const char* path;
    };
    // A missing key is reported at the object that lacks it, so the path is empty for the marker
    // itself and "click" for the nested object. A bad value is reported at its own key. A number
    // that does not fit an integer, such as 2.5 or 1e30, counts as corrupted data and not as a
    // type mismatch.
    const Case cases[] = {
        {R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"A","colorIndex":0,"timeSeconds":0})",
         JsonErrorKind::keyNotFound, ""},
        {R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"A","detail":"","colorIndex":"2","timeSeconds":0})",
         JsonErrorKind::typeMismatch, "colorIndex"},
        {R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"A","detail":"","colorIndex":2.5,"timeSeconds":0})",
         JsonErrorKind::dataCorrupted, "colorIndex"},
        {R"({"id":"not an id","name":"A","detail":"","colorIndex":0,"timeSeconds":0})", JsonErrorKind::dataCorrupted,
         "id"},
        {R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"A","detail":"","colorIndex":0,"timeSeconds":0,)"
         R"("click":{"bpm":120,"beatsPerBar":1e30,"beatUnit":4}})",
         JsonErrorKind::dataCorrupted, "click.beatsPerBar"},
        {R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"A","detail":"","colorIndex":0,"timeSeconds":0,)"
         R"("click":{"bpm":120,"beatUnit":4}})",
         JsonErrorKind::keyNotFound, "click"},
    };
    for (const auto& c : cases) {
        const auto error = testing::decodingError<SongMarker>(c.json);
        // Stops the test when decoding succeeds, since the lines below read the error.
        ASSERT_TRUE(error) << "decoded: " << c.json;
        EXPECT_EQ(error->kind(), c.kind) << c.json;
        EXPECT_EQ(error->codingPath(), c.path) << c.json;
    }
}

TEST(SongMarker, EqualityAndHashTakeEveryField) {
    const SongMarker a(kMarkerID, "Verse", "one", 1, 10, ClickChange(120, 4, 4, false));
    SongMarker b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<SongMarker>()(a), std::hash<SongMarker>()(b));
    b.detail = "two";
    EXPECT_NE(a, b);
    // Starting again from the first marker leaves the nested ramp as the only difference, so the
    // inequality shows that comparison reaches into the click change.
    b = a;
    b.click->ramp = true;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace cadenzio
