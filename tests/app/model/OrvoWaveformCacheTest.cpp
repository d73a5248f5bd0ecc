// Reading "waveforms-v2.json": the form the cache is written in reads back as
// written, through the fast reader, and any other form JSON allows reads as a JSON
// decoder takes it (blanks, escapes, other members, the last of repeated members),
// while a text that is not such an object, or holds a number JSON does not allow or
// a float cannot hold, gives an empty table. Both readers give the same answer for
// the same bytes, in time and memory in proportion to the text.
#include "app/model/OrvoWaveformCache.hpp"
#include "app/model/OrvoWaveformCacheReader.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "support/AllocationCounter.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace cadenzio {
namespace {

using testing::ScratchFolder;
using Table = std::map<std::string, OrvoWaveform>;

/// The table as the project's JSON decoder reads the text.
Table decodedAsJson(std::string_view text) {
    try {
        const JsonValue json = parseJsonText(text);
        if (!json.is_object()) return {};
        Table table;
        for (const auto& [path, value] : json.items())
            table.emplace(path, JsonReader(value, path).decode<OrvoWaveform>());
        return table;
    } catch (const JsonDecodingError&) {
        return {};
    }
}

TEST(OrvoWaveformCache, WhatIsWrittenReadsBackAsWrittenThroughTheFastReader) {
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
    // Every character the writer escapes.
    table["Live/2024/příliš.wav"] = {{0.5f}, {0.25f}};
    table[std::string("\\\b\f\n\r\t\x01\x1F\0.wav", 13)] = {{1.0f}, {0.5f}};
    OrvoWaveformCache::write(folder.path(), table);
    const std::string text = testing::readFile(folder / "waveforms-v2.json");
    EXPECT_EQ(OrvoWaveformCacheReader::readCompact(text), table);
    EXPECT_EQ(OrvoWaveformCache::load(folder.path()), table);
}

TEST(OrvoWaveformCache, TheWrittenBytesStayThoseOtherVersionsRead) {
    ScratchFolder folder;
    const Table table = {
        {"b/Song \"2\".wav", {{0.1f, 1.0f, 0.0f, 3.0e-5f, 1.0f / 3}, {0.05f, 1e-7f, 0.0f, 0.70710677f, 0.999999f}}},
        {"a.wav", {}},
        {"Příliš\\\t\x01.flac", {{0.5f}, {0.25f}}},
    };
    OrvoWaveformCache::write(folder.path(), table);
    // Names in byte order, escaped as the JSON writer escapes them; numbers in
    // the shortest form that reads back to the same float.
    EXPECT_EQ(testing::readFile(folder / "waveforms-v2.json"),
              R"({"Příliš\\\t\u0001.flac":{"peaks":[0.5],"rms":[0.25]},"a.wav":{"peaks":[],"rms":[]},)"
              R"("b\/Song \"2\".wav":{"peaks":[0.1,1,0,3e-05,0.33333334],"rms":[0.05,1e-07,0,0.70710677,0.999999]}})");
    OrvoWaveformCache::write(folder.path(), {});
    EXPECT_EQ(testing::readFile(folder / "waveforms-v2.json"), "{}");
}

TEST(OrvoWaveformCache, EveryFloatTheReadersTakeIsWrittenSoThatBothReadItBackBitForBit) {
    // The largest floats, whose shortest forms lie beyond the float range when read
    // as doubles, and 7.038531e-26, whose shortest form narrows to its neighbour.
    const std::vector<float> values = {std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::bit_cast<float>(0x15AE43FDu),
                                       std::numeric_limits<float>::denorm_min(),
                                       -0.0f,
                                       0.5f};
    const auto bits = [](const std::vector<float>& floats) {
        std::vector<std::uint32_t> result;
        for (const float value : floats) result.push_back(std::bit_cast<std::uint32_t>(value));
        return result;
    };
    ScratchFolder folder;
    OrvoWaveformCache::write(folder.path(), {{"a.wav", {values, {values.rbegin(), values.rend()}}}});
    const std::string text = testing::readFile(folder / "waveforms-v2.json");
    const std::optional<Table> compact = OrvoWaveformCacheReader::readCompact(text);
    const Table json = OrvoWaveformCacheReader::readJson(text);
    ASSERT_TRUE(compact && compact->contains("a.wav")) << text;
    ASSERT_TRUE(json.contains("a.wav")) << text;
    for (const Table* table : {&*compact, &json}) {
        EXPECT_EQ(bits(table->at("a.wav").peaks), bits(values));
        EXPECT_EQ(bits(table->at("a.wav").rms), bits({values.rbegin(), values.rend()}));
    }
}

TEST(OrvoWaveformCache, EveryOtherFormReadsAsJsonSaysAndBothReadersAgree) {
    const OrvoWaveform half{{0.5f, 1.f}, {0.25f, 0.f}};
    const OrvoWaveform none{};
    const struct {
        std::string text;
        Table expected;
    } cases[] = {
        {R"({"a.wav":{"peaks":[0.5,1],"rms":[0.25,0]}})", {{"a.wav", half}}},
        {"{ \"a.wav\" : {\n\"rms\": [2.5e-1, -0], \"peaks\": [5E-1, 1.0], \"gain\": {\"db\": [1]} } }",
         {{"a.wav", half}}},
        {R"({"a.wav":{"peaks":[0.5,1],"rms":[0.25,0]}} )", {{"a.wav", half}}},
        {R"({"\u00e9.wav":{"peaks":[],"rms":[]}})", {{"\xc3\xa9.wav", none}}},
        {R"({"a\/b \"c\" \\ \u0041\u001f.wav":{"peaks":[],"rms":[]}})", {{"a/b \"c\" \\ A\x1F.wav", none}}},
        {R"({"a.wav":{"peaks":[0.5,1],"rms":[1],"rms":[0.25,0]}})", {{"a.wav", half}}},
        {R"({"a.wav":{"peaks":null,"rms":[0.25,0],"peaks":[0.5,1]}})", {{"a.wav", half}}},
        {R"({"a.wav":5,"b.wav":{"peaks":[],"rms":[]},"a.wav":{"peaks":[0.5,1],"rms":[0.25,0]}})",
         {{"a.wav", half}, {"b.wav", none}}},
        {R"({"a.wav":{"peaks":[],"rms":[]},"a.wav":{"peaks":[]}})", {}},
        {R"({})", {}},
        {R"([{"peaks":[],"rms":[]}])", {}},
        {R"({"a.wav":[]})", {}},
        {R"({"a.wav":{"peaks":[0.5]}})", {}},
        {R"({"a.wav":{"peaks":[0.5],"rms":null}})", {}},
        {R"({"a.wav":{"peaks":[[0.5]],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":["0.5"],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":{},"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[01],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[.5],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[1.],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[1e39],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[1e400],"rms":[]}})", {}},
        {R"({"a.wav":{"peaks":[],"rms":[]}} and more)", {}},
        // Text that is not UTF-8 is not JSON, in a name or anywhere else.
        {"{\"\xFF.wav\":{\"peaks\":[],\"rms\":[]}}", {}},
        {"{\"\xC0\xAF.wav\":{\"peaks\":[],\"rms\":[]}}", {}},
        {"{\"\xED\xA0\x80.wav\":{\"peaks\":[],\"rms\":[]}}", {}},
        {"{\"a.wav\":{\"peaks\":[],\"rms\":[],\"note\":\"\xFF\"}}", {}},
        {"{\"a.wav\":{\"peaks\":[],\"rms\":[],\"deep\":" + std::string(maxJsonNesting, '[') +
             std::string(maxJsonNesting, ']') + "}}",
         {}},
        {"not json", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchFolder folder;
        testing::writeFile(folder / "waveforms-v2.json", c.text);
        EXPECT_EQ(OrvoWaveformCache::load(folder.path()), c.expected);
        EXPECT_EQ(decodedAsJson(c.text), c.expected);
        EXPECT_EQ(OrvoWaveformCacheReader::readJson(c.text), c.expected);
        const auto compact = OrvoWaveformCacheReader::readCompact(c.text);
        EXPECT_TRUE(!compact || *compact == c.expected);
    }
}

TEST(OrvoWaveformCache, ACacheOfManyNamesOrNumbersIsReadInTimeAndMemoryInProportionToIt) {
    // Refused by the fast reader (a blank, one byte too many), read by the JSON
    // reader: compared with each other, the names would take minutes, and a value
    // held for each number many times the text's size.
    std::string names = " {";
    constexpr int nameCount = 100'000;
    for (int i = 0; i < nameCount; ++i)
        names += (i == 0 ? "\"" : ",\"") + std::to_string(1'000'000 + i) + ".wav\":{\"peaks\":[],\"rms\":[]}";
    names += "}";
    std::string numbers = "{\"a.wav\":{\"rms\":[],\"peaks\":[0";
    for (int i = 1; i < (1 << 20); ++i) numbers += ",0";
    numbers += "]}}x";

    for (const auto& [text, entries] : {std::pair{names, nameCount}, std::pair{numbers, 0}}) {
        const testing::AllocationCounter counter;
        EXPECT_EQ(OrvoWaveformCache::read(text).size(), static_cast<std::size_t>(entries));
        EXPECT_LT(counter.peakBytes(), 6 * text.size());
    }
}

} // namespace
} // namespace cadenzio
