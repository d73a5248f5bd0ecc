/*
 * Checks how a MIDI destination is classified from its name, and how that class shapes its place
 * in the list, its title and the choice of a default. The kind comes from the text of the name;
 * the rank and the title then take that kind as their input, while the default is chosen from a
 * list of summaries. A last test covers how those summaries are made from ports, with an ID
 * computed from the port name.
 */
#include "audio/midi/MIDIDestinationFormatting.hpp"
#include "audio/midi/MIDIEndpointEnumerator.hpp"
#include "audio/midi/MIDIUniqueID.hpp"
#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

using Kind = MIDIDestinationKind;

TEST(MIDIDestinationFormatting, KindFollowsTheNameInItsOrderOfTests) {
    // Matching ignores case and takes the first test that fits: cable, then application input,
    // then hardware, else unknown. The word "input" alone is not enough, as the synth's input port
    // shows; it has to follow "virtual", with or without a space.
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"Midi Through:Midi Through Port-0", Kind::virtualCable},
        {"a2j:Midi Through [14] (playback): Midi Through Port-0", Kind::virtualCable},
        {"alsa_pcm:Midi-Through/midi_playback_1", Kind::virtualCable},
        {"Virtual Raw MIDI 1-0:VirMIDI 1-0", Kind::virtualCable},
        {"MIDI THROUGH virtual input", Kind::virtualCable}, // the cable test comes first
        {"Virtual In", Kind::applicationInput},
        {"Sampler VIRTUAL INPUT", Kind::applicationInput},
        {"loop virtualin", Kind::applicationInput},
        {"Virtual Out", Kind::hardwareOut}, // "virtual" without an input goes on to the hardware test
        {"USB MIDI Interface", Kind::hardwareOut},
        {"MIDISPORT DIN 1", Kind::hardwareOut},
        {"IAC Driver Bus 1", Kind::unknown}, // no IAC bus on Linux
        {"FLUID Synth (1234):Synth input port (1234:0)", Kind::unknown},
        {"system:midi_playback_1", Kind::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(MIDIDestinationFormatting::kind(c.name), c.kind) << c.name;

    // These ranks order the list and differ from the choice of a default, where a cable comes
    // before hardware.
    EXPECT_LT(MIDIDestinationFormatting::sortRank(Kind::hardwareOut),
              MIDIDestinationFormatting::sortRank(Kind::virtualCable));
    EXPECT_LT(MIDIDestinationFormatting::sortRank(Kind::virtualCable),
              MIDIDestinationFormatting::sortRank(Kind::unknown));
    EXPECT_LT(MIDIDestinationFormatting::sortRank(Kind::unknown),
              MIDIDestinationFormatting::sortRank(Kind::applicationInput));
}

struct PickerTitle : ::testing::Test {
    // Read when the fixture is constructed, before the test body switches language, so the
    // destructor can put back whatever was set.
    AppLanguage before = Loc::language();
    ~PickerTitle() override { Loc::setLanguageForTesting(before); }
};

TEST_F(PickerTitle, PrefixesCablesAndApplicationInputs) {
    Loc::setLanguageForTesting(AppLanguage::english);
    using MIDIDestinationFormatting::pickerTitle;
    EXPECT_EQ(pickerTitle("Midi Through Port-0", Kind::virtualCable), "Virtual cable \u00b7 Midi Through Port-0");
    EXPECT_EQ(pickerTitle("Synth Virtual In", Kind::applicationInput), "To app \u00b7 Synth");
    // The marker is removed wherever it occurs and in either case, then the white space left at
    // the ends is trimmed.
    EXPECT_EQ(pickerTitle(" virtual in Sampler Virtual In\n", Kind::applicationInput), "To app \u00b7 Sampler");
    EXPECT_EQ(pickerTitle("Virtual In", Kind::applicationInput), "To app \u00b7 Virtual In"); // nothing else left
    EXPECT_EQ(pickerTitle("USB MIDI Interface", Kind::hardwareOut), "USB MIDI Interface");
    EXPECT_EQ(pickerTitle("Something", Kind::unknown), "Something");

    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(pickerTitle("Midi Through Port-0", Kind::virtualCable), "Virtuální kabel \u00b7 Midi Through Port-0");
}

TEST(MIDIDestinationFormatting, DefaultPrefersACableThenHardwareThenAnythingButAnApplication) {
    using MIDIDestinationFormatting::preferredDefaultUniqueID;
    // Entries are written as name and ID, while a summary holds the ID first. Endpoints are simply
    // numbered from 1.
    const auto list = [](std::vector<std::pair<const char*, const char*>> entries) {
        std::vector<MIDIEndpointSummary> summaries;
        std::uint32_t endpoint = 1;
        for (const auto& [name, id] : entries) summaries.push_back({id, name, endpoint++});
        return summaries;
    };
    EXPECT_EQ(preferredDefaultUniqueID({}), std::nullopt);
    EXPECT_EQ(preferredDefaultUniqueID(list({{"USB MIDI Interface", "1"}, {"Midi Through Port-0", "2"}})), "2");
    // Both "out" names count as hardware and win over the unknown one; between them the name order
    // decides, not the list order, so Alpha is taken.
    EXPECT_EQ(preferredDefaultUniqueID(list({{"zeta out", "1"}, {"Alpha OUT", "2"}, {"Something", "3"}})), "2");
    EXPECT_EQ(preferredDefaultUniqueID(list({{"Virtual In", "1"}, {"Synth", "2"}})), "2");
    // With nothing but application inputs, one of them is still returned. ID 6 fits a name order
    // that ignores case, since by plain byte order "V" would come before "b".
    EXPECT_EQ(preferredDefaultUniqueID(list({{"Virtual In", "5"}, {"b virtual in", "6"}})), "6");
}

TEST(MIDIEndpointEnumerator, SummariesCarryTheHashOfThePortNameAndAFallbackName) {
    // The ID is computed from the second field, the port name, so the empty third field changes
    // the shown name and not the ID.
    const MIDIDestinationPort ports[] = {
        {7, "Midi Through:Midi Through Port-0", "Midi Through:Midi Through Port-0"},
        {9, "system:midi_playback_1", ""},
    };
    const std::vector<MIDIEndpointSummary> expected{
        {"-1016749403", "Midi Through:Midi Through Port-0", 7},
        {"1229400693", "MIDI Destination 1", 9},
    };
    EXPECT_EQ(MIDIEndpointEnumerator::summaries(ports), expected);
    // The hash is held as a signed 32-bit number, so IDs can be negative and their text carries
    // the minus sign.
    EXPECT_EQ(MIDIUniqueID::forPortName(""), -2128831035);
    EXPECT_EQ(MIDIUniqueID::text(-2128831035), "-2128831035");
}

} // namespace
} // namespace cadenzio
