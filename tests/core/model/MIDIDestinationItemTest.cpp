/*
 * Checks how a MIDI destination is read from and written to JSON, and what makes two of them
 * equal. Values go through readJson and writeJson and must come back unchanged, while malformed
 * texts must fail with a given error kind and coding path.
 */
#include "core/model/MIDIDestinationItem.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::readJson;
using testing::writeJson;

TEST(MIDIDestinationItem, JsonIsStrictOnAllFourKeys) {
    const auto item =
        readJson<MIDIDestinationItem>(R"({"uniqueID":"1","name":"A","systemName":"A","kind":"virtualCable","port":3})");
    // The extra "port" key is ignored on reading and so is missing from the text written back.
    EXPECT_EQ(item, MIDIDestinationItem("1", "A", "A", MIDIDestinationKind::virtualCable));
    EXPECT_EQ(writeJson(item), R"({"uniqueID":"1","name":"A","systemName":"A","kind":"virtualCable"})");

    for (auto kind : {MIDIDestinationKind::hardwareOut, MIDIDestinationKind::virtualCable,
                      MIDIDestinationKind::applicationInput, MIDIDestinationKind::unknown}) {
        const MIDIDestinationItem original("-1905", "Synth", "Synth Port 1", kind);
        EXPECT_EQ(readJson<MIDIDestinationItem>(writeJson(original)), original);
    }

    using K = JsonErrorKind;
    // A missing key is reported at the enclosing object, hence the empty path, while a bad value
    // is reported under its own key.
    testing::expectReadErrors<MIDIDestinationItem>({
        {R"({"uniqueID":"1","name":"A","kind":"virtualCable"})", K::keyNotFound, ""},
        {R"({"uniqueID":"1","name":"A","systemName":"A","kind":"usb"})", K::dataCorrupted, "kind"},
        {R"({"uniqueID":"1","name":"A","systemName":"A","kind":"VirtualCable"})", K::dataCorrupted, "kind"},
        {R"({"uniqueID":1,"name":"A","systemName":"A","kind":"unknown"})", K::typeMismatch, "uniqueID"},
        {R"({"uniqueID":"1","name":null,"systemName":"A","kind":"unknown"})", K::valueNotFound, "name"},
    });
}

TEST(MIDIDestinationItem, EqualityTakesAllFieldsAsUnicodeText) {
    const MIDIDestinationItem item("7", "Ústí", "Port", MIDIDestinationKind::hardwareOut);
    // This spells the accents as combining marks (U+0301), so comparing raw bytes would not find
    // the names equal.
    EXPECT_EQ(item, MIDIDestinationItem("7", "U\u0301sti\u0301", "Port", MIDIDestinationKind::hardwareOut));
    EXPECT_NE(item, MIDIDestinationItem("7", "Ústí", "Port 2", MIDIDestinationKind::hardwareOut));
    EXPECT_NE(item, MIDIDestinationItem("7", "Ústí", "Port", MIDIDestinationKind::unknown));

    const MIDIDestinationItem renamed("7", "Other", "Port", MIDIDestinationKind::hardwareOut);
    EXPECT_NE(item, renamed);
    // The name takes no part in id(), so a renamed destination keeps its identity although it no
    // longer compares equal.
    EXPECT_EQ(item.id(), renamed.id());
}

} // namespace
} // namespace cadenzio
