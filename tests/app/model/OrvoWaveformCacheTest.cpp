// Reading "waveforms-v2.json": the form the cache is written in reads back as
// written, and any other form JSON allows reads as a JSON reader takes it (blanks,
// escapes, other members, the last of repeated members), while a text that is
// not such an object, or holds a number JSON does not allow or a float cannot
// hold, gives an empty table.
#include "app/model/OrvoWaveformCache.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::ScratchFolder;
using Table = std::map<std::string, OrvoWaveform>;

TEST(OrvoWaveformCache, WhatIsWrittenReadsBackAsWritten) {
    ScratchFolder folder;
    Table table;
    for (int song = 0; song < 20; ++song) {
        OrvoWaveform waveform;
        for (int i = 0; i < 2000; ++i) {
            waveform.peaks.push_back(static_cast<float>((i * 7919 + song) % 1000) / 999.0f);
            waveform.rms.push_back(i % 3 == 0 ? 0.0f : 1.0f / static_cast<float>(i + song + 3));
        }
        table["Song " + std::to_string(song) + " \"live\".mp3"] = waveform;
    }
    table["empty.wav"] = {};
    OrvoWaveformCache::write(folder.path(), table);
    EXPECT_EQ(OrvoWaveformCache::load(folder.path()), table);
}

TEST(OrvoWaveformCache, EveryOtherFormReadsAsJsonSays) {
    const OrvoWaveform half{{0.5f, 1.f}, {0.25f, 0.f}};
    const struct {
        const char* text;
        Table expected;
    } cases[] = {
        {R"({"a.wav":{"peaks":[0.5,1],"rms":[0.25,0]}})", {{"a.wav", half}}},
        {"{ \"a.wav\" : {\n\"rms\": [2.5e-1, -0], \"peaks\": [5E-1, 1.0], \"gain\": {\"db\": [1]} } }",
         {{"a.wav", half}}},
        {R"({"\u00e9.wav":{"peaks":[],"rms":[]}})", {{"\xc3\xa9.wav", {}}}},
        {R"({"a.wav":{"peaks":[0.5,1],"rms":[1],"rms":[0.25,0]}})", {{"a.wav", half}}},
        {R"({})", {}},
        {R"([{"peaks":[],"rms":[]}])", {}},
        {R"({"a.wav":{"peaks":[0.5]}})", {}},
        {R"({"a.wav":{"peaks":[01],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[.5],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[1.],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[1e39],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[],"rms":[]}} and more)", {}},
        {"not json", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchFolder folder;
        testing::writeFile(folder / "waveforms-v2.json", c.text);
        EXPECT_EQ(OrvoWaveformCache::load(folder.path()), c.expected);
    }
}

} // namespace
} // namespace cadenzio
