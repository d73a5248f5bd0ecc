/*
 * Pins the JSON format and the limits of its reader. A small record and an enumeration with
 * payload get codecs here, and the first tests send them through encoding, text, parsing and
 * decoding to fix key order, value forms, and the kind and path of errors. Later tests skip the
 * record where only the text matters: number forms, broken UTF-8, sorting, nesting depth, array
 * caps, repeated keys and the cost of finding them. The last ones cover identifiers, dates and
 * tags by themselves.
 */
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/json/JsonTreeBuilder.hpp"
#include "core/json/support/CollidingJsonKeys.hpp"
#include "core/model/SongTag.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

// A small record and an enumeration with payload, coded the way every value type is.
enum class Shade { light, darkRed };
// The texts are the stored form and are matched exactly: "dark_red" reads as darkRed, while
// "Dark_red" is an error.
constexpr std::pair<Shade, std::string_view> kShadeCases[] = {{Shade::light, "light"}, {Shade::darkRed, "dark_red"}};
constexpr JsonRawEnum<Shade> kShade{kShadeCases, "Shade"};

// Equality compares the amount for every kind, so a slot of kind none must keep 0 to equal itself
// after a round trip, as its amount is not written.
struct Slot {
    enum Kind { none, minutes, seek } kind = none;
    double amount = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};

struct Sample {
    Uuid id;
    std::string name;
    std::optional<double> gain;
    Shade shade = Shade::light;
    int count = 0;
    std::vector<Slot> slots;
    std::vector<SongTag> tags;
    float level = 0;
    Date created;
    friend bool operator==(const Sample&, const Sample&) = default;
};

} // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before the two codecs and opened again after them. Slot and Sample stay
// visible here.
template <>
struct JsonCodec<Slot> {
    // The case name is the only key and its value holds the payload: a labeled one gives
    // {"duration":{"minutes":45}}, an unlabeled one {"seek":{"_0":96000}}, and a case without
    // payload an empty object. The stored name of minutes is "duration".
    static JsonValue encode(const Slot& slot) {
        switch (slot.kind) {
        case Slot::none: return encodeEnumCase("none");
        case Slot::minutes: return JsonObjectWriter::forEnumCase("duration").put("minutes", slot.amount).take();
        case Slot::seek: return encodeEnumCaseUnlabeled("seek", slot.amount);
        }
        // Reached only if kind holds a value outside the enumeration; it gives the function a
        // result on that path as well.
        return {};
    }
    // The index is the position in this list of names, so the list and the tests below must keep
    // the same order. The payload reader carries on the coding path, which lets an error name
    // "seek._0".
    static Slot decode(const JsonReader& reader) {
        auto [index, payload] = reader.enumCase({"none", "duration", "seek"});
        if (index == 0) return Slot{};
        if (index == 1) return Slot{Slot::minutes, payload.required<double>("minutes")};
        return Slot{Slot::seek, payload.required<double>("_0")};
    }
};

template <>
struct JsonCodec<Sample> {
    // Keys are written in the order of these calls. An empty gain and a count of 0 leave out their
    // keys, and reading restores the same values from the defaults.
    static JsonValue encode(const Sample& s) {
        return JsonObjectWriter()
            .put("id", s.id)
            .put("name", s.name)
            .put("gain", s.gain)
            .putJson("shade", kShade.encode(s.shade))
            .putUnlessDefault("count", s.count, 0)
            .put("slots", s.slots)
            .put("tags", s.tags)
            .put("level", s.level)
            .put("created", s.created)
            .take();
    }
    // Strict on id and name; lenient on the rest.
    static Sample decode(const JsonReader& r) {
        Sample s;
        s.id = r.required<Uuid>("id");
        s.name = r.required<std::string>("name");
        s.gain = r.optional<double>("gain");
        // An absent or null shade keeps the member's default, light; a text that names no case
        // still throws.
        if (auto shade = r.optionalMember("shade")) s.shade = kShade.decode(*shade);
        // Lenient covers only a missing or null value. A present value of the wrong form still
        // throws, so a count of 1.5 is an error and not 0 or 1.
        s.count = r.valueOr("count", 0);
        s.slots = r.valueOr("slots", std::vector<Slot>{});
        s.tags = r.valueOr("tags", std::vector<SongTag>{});
        s.level = r.valueOr("level", 0.0f);
        s.created = r.valueOr("created", Date{});
        return s;
    }
};

namespace {

// Gain stays empty and count 0, so both keys are missing from the written text; the slots cover
// all three kinds of the enumeration.
Sample sample() {
    Sample s;
    s.id = *Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    s.name = "Intro / Outro \"live\"";
    s.shade = Shade::darkRed;
    s.slots = {Slot{Slot::minutes, 45}, Slot{}, Slot{Slot::seek, 96000}};
    s.tags = {{"artist", "Dvořák"}};
    s.level = 0.1f;
    s.created = Date::fromUnixSeconds(978307200.5);
    return s;
}

Sample readSample(std::string_view text) { return decodeJson<Sample>(parseJsonText(text)); }

// Hands back the error so that its kind and path can be compared. If reading succeeds, the failure
// is recorded without ending the test, and a placeholder lets the caller go on to its next case.
JsonDecodingError readError(std::string_view text) {
    try {
        readSample(text);
    } catch (const JsonDecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "reading succeeded: " << text;
    return JsonDecodingError(JsonErrorKind::dataCorrupted, "", "");
}

TEST(JsonCoding, WritesKeysInOrderWithTheDocumentedForms) {
    // The identifier was given in lower case and is written in upper case, the slash is escaped,
    // and the float 0.1 is written as a float's shortest form, not with the extra digits it has as
    // a double.
    EXPECT_EQ(writeJsonText(encodeJson(sample())),
              R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Intro \/ Outro \"live\"","shade":"dark_red",)"
              R"("slots":[{"duration":{"minutes":45}},{"none":{}},{"seek":{"_0":96000}}],)"
              R"("tags":[{"key":"artist","value":"Dvořák"}],"level":0.1,"created":0.5})");
}

TEST(JsonCoding, RoundTripsAndReadsIdentifiersInEitherCase) {
    const Sample original = sample();
    EXPECT_EQ(readSample(writeJsonText(encodeJson(original))), original);

    std::string lower = writeJsonText(encodeJson(original));
    const std::string upperId = original.id.string();
    std::string lowerId = upperId;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : lowerId) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower.replace(lower.find(upperId), upperId.size(), lowerId);
    EXPECT_EQ(readSample(lower).id, original.id);
}

TEST(JsonCoding, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent) {
    const std::string text = writeJsonText(encodeJson(sample()));
    EXPECT_EQ(text.find("gain"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);

    const auto fromNull =
        readSample(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","gain":null,"count":null})");
    const auto fromMissing = readSample(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a"})");
    // Comparing the whole records shows that null and a missing key give the same result both for
    // an optional and for a member with a default.
    EXPECT_EQ(fromNull, fromMissing);
    EXPECT_FALSE(fromNull.gain);
    EXPECT_EQ(fromNull.count, 0);
}

TEST(JsonCoding, UnknownKeysAreIgnored) {
    const auto plain = readSample(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a"})");
    const auto extra = readSample(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","future":[1,{"x":2}]})");
    EXPECT_EQ(plain, extra);
}

// Only keys that name a known case are counted: "volume" beside "seek" is ignored, but no case
// key, two of them, or "None" with a capital all fail with the same message.
TEST(JsonCoding, EnumerationWithPayloadNeedsExactlyOneCaseKey) {
    auto slot = [](std::string_view text) { return decodeJson<Slot>(parseJsonText(text)); };
    EXPECT_EQ(slot(R"({"seek":{"_0":96000},"volume":2})"), (Slot{Slot::seek, 96000}));
    EXPECT_EQ(slot(R"({"none":{"ignored":1}})"), Slot{});
    EXPECT_EQ(slot(R"({"duration":{"minutes":45,"extra":true}})"), (Slot{Slot::minutes, 45}));

    for (const char* bad : {"{}", R"({"none":{},"seek":{"_0":1}})", R"({"None":{}})"}) {
        try {
            slot(bad);
            ADD_FAILURE() << bad;
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(error.kind(), JsonErrorKind::typeMismatch) << bad;
            EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.") << bad;
        }
    }
    // The payload must be an object, and a required payload value must be there.
    EXPECT_THROW(slot(R"({"none":1})"), JsonDecodingError);
    EXPECT_THROW(slot(R"({"seek":{}})"), JsonDecodingError);
}

TEST(JsonCoding, ErrorsNameTheirKindAndCodingPath) {
    struct Case {
        const char* text;
        JsonErrorKind kind;
        const char* path;
    };
    // A missing key is reported at the object that lacks it, so a tag without a value gives
    // "tags[0]" and a record without an id gives the empty root path. A value that is present but
    // wrong gives its own path. Null for a required member is valueNotFound, not keyNotFound.
    const Case cases[] = {
        {R"({"name":"a"})", JsonErrorKind::keyNotFound, ""},
        {R"({"id":null,"name":"a"})", JsonErrorKind::valueNotFound, "id"},
        {R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":3})", JsonErrorKind::typeMismatch, "name"},
        {R"({"id":"not-an-id","name":"a"})", JsonErrorKind::dataCorrupted, "id"},
        {R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","shade":"Dark_red"})", JsonErrorKind::dataCorrupted,
         "shade"},
        {R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","slots":[{"none":{}},{"seek":{"_0":"x"}}]})",
         JsonErrorKind::typeMismatch, "slots[1].seek._0"},
        {R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","tags":[{"key":"k"}]})", JsonErrorKind::keyNotFound,
         "tags[0]"},
        {R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","count":1.5})", JsonErrorKind::dataCorrupted,
         "count"},
    };
    for (const auto& c : cases) {
        const auto error = readError(c.text);
        EXPECT_EQ(error.kind(), c.kind) << c.text;
        EXPECT_EQ(error.codingPath(), c.path) << c.text;
    }
    // Broken text fails in parsing, before any codec runs, with the same error type as decoding.
    EXPECT_THROW(parseJsonText("{\"id\":"), JsonDecodingError);
}

// JSON has no form for NaN or infinity, so encoding throws while the tree is being built, when the
// path of the bad value is still known.
TEST(JsonCoding, NonFiniteNumbersCannotBeWritten) {
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        Sample s = sample();
        s.gain = bad;
        try {
            encodeJson(s);
            ADD_FAILURE() << "wrote " << bad;
        } catch (const JsonEncodingError& error) {
            EXPECT_EQ(error.codingPath(), "gain");
        }
    }
    // The bad number is in the second element, so the path has to pick up the array index, the
    // case name and the payload key on its way out.
    Slot nested{Slot::seek, std::nan("")};
    Sample s = sample();
    s.slots = {Slot{}, nested};
    try {
        encodeJson(s);
        ADD_FAILURE();
    } catch (const JsonEncodingError& error) {
        EXPECT_EQ(error.codingPath(), "slots[1].seek._0");
    }
    Sample f = sample();
    // Floats take the same check as doubles.
    f.level = std::numeric_limits<float>::infinity();
    EXPECT_THROW(encodeJson(f), JsonEncodingError);
}

// Whole doubles lose their fraction, so 48000.0 is written as 48000 and looks like an integer. The
// last value is the next double after 3 and needs all its digits to read back.
TEST(JsonText, NumbersKeepTheirShortestForm) {
    const JsonValue values = JsonValue::array({encodeJson(1.0), encodeJson(-2.5), encodeJson(0.1f), encodeJson(1e-7),
                                               encodeJson(48000.0), encodeJson(std::int64_t{-96000}),
                                               encodeJson(0.0001), encodeJson(1e20), encodeJson(3.0000000000000004)});
    EXPECT_EQ(writeJsonText(values), "[1,-2.5,0.1,1e-07,48000,-96000,0.0001,1e+20,3.0000000000000004]");
}

TEST(JsonText, EveryFloatReadsBackAsTheSameFloat) {
    // Read back as a double, refused beyond the float range and narrowed: the
    // shortest form of the largest floats reads beyond the range, and that of
    // 7.038531e-26 narrows to the float beside it.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {std::numeric_limits<float>::max(), "3.4028234e+38"},
        {-std::numeric_limits<float>::max(), "-3.4028234e+38"},
        {std::bit_cast<float>(0x15AE43FDu), "7.0385307e-26"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0.0"},
        {0.70710677f, "0.70710677"},
    };
    // The largest float is about 3.40282347e+38. Written as 3.4028235e+38 it would read as a
    // double above that and be refused; 3.4028234e+38 lies just below and still narrows to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = writeJsonText(encodeJson(c.value));
        EXPECT_EQ(text, c.text);
        // Bits are compared because -0.0 == 0.0 holds. The written "-0.0" keeps its fraction since
        // an integer zero would have no sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(decodeJson<float>(parseJsonText(text))),
                  std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(JsonText, TextThatIsNotUtf8IsWrittenWithReplacementCharactersAndReadsBack) {
    // A lone lead byte, an encoded surrogate, an overlong "/", and a valid emoji.
    Sample s = sample();
    s.name = "Caf\xC3 \xED\xA0\x80 \xC0\xAF \xF0\x9F\x8E\xB5";
    s.tags = {{"\xFF", "Dvo\xF8\xE1k"}};
    // Each broken byte here gives one replacement character: one for the lone C3, three for ED A0
    // 80 and two for C0 AF. The four bytes of the emoji are valid and stay as U+1F3B5.
    const std::string shown = "Caf\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD \U0001F3B5";
    for (const JsonStyle style : {JsonStyle::compact, JsonStyle::prettySorted}) {
        const std::string text = writeJsonText(encodeJson(s), style);
        Sample read;
        ASSERT_NO_THROW(read = readSample(text)) << text;
        EXPECT_EQ(read.name, shown);
        EXPECT_EQ(read.tags, (std::vector<SongTag>{{"\uFFFD", "Dvo\uFFFD\uFFFDk"}}));
        // A key is a text as well.
        JsonValue keyed = JsonValue::object();
        // These four bytes would encode U+110000, one past the last code point, so the key comes
        // back as four replacement characters.
        keyed["\xF4\x90\x80\x80"] = 1;
        EXPECT_EQ(parseJsonText(writeJsonText(keyed, style)).begin().key(), "\uFFFD\uFFFD\uFFFD\uFFFD");
    }
}

TEST(JsonText, PrettySortedFormSortsKeysAtEveryLevel) {
    JsonValue value = JsonValue::object();
    value["name"] = "Show";
    value["groups"] = JsonValue::array({JsonValue::object({{"z", 1}, {"a", JsonValue::array()}})});
    // The capital tests the order: "Id" is expected between "groups" and "name", so case does not
    // count. By bytes it would come first.
    value["Id"] = "X";
    value["empty"] = JsonValue::object();
    EXPECT_EQ(writeJsonText(value, JsonStyle::prettySorted),
              "{\n  \"empty\" : {},\n  \"groups\" : [\n    {\n      \"a\" : [],\n      \"z\" : 1\n    }\n  ],\n"
              "  \"Id\" : \"X\",\n  \"name\" : \"Show\"\n}");
}

// The limit is inclusive, and objects and arrays count alike, so half the limit in pairs of both
// is still accepted and one pair more is not. In the last check 1000 pairs of openings and
// closings make 4000 characters, and the escaped quote and bracket after them make 4002.
TEST(JsonText, NestingDeeperThanTheLimitIsRefused) {
    // Text nested 100,000 deep parses in a loop, but copying or writing the value
    // recurses once per level and would overflow the stack.
    const auto nested = [](int depth, std::string_view open, std::string_view close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    EXPECT_NO_THROW(parseJsonText(nested(maxJsonNesting, "[", "]")));
    EXPECT_NO_THROW(parseJsonText(nested(maxJsonNesting / 2, "{\"k\":[", "]}")));
    for (const std::string& text : {nested(maxJsonNesting + 1, "[", "]"), nested(100'000, "{\"k\":", "}"),
                                    nested(maxJsonNesting / 2 + 1, "{\"k\":[", "]}")})
        EXPECT_THROW(parseJsonText(text), JsonDecodingError) << text.substr(0, 16);
    // Brackets inside texts are not nesting.
    EXPECT_EQ(parseJsonText("[\"" + nested(1000, "[{", "}]") + "\\\"[\"]").at(0).get<std::string>().size(), 4002u);
}

TEST(JsonText, RepeatedKeysKeepTheirPlaceAndTakeTheLastValueInObjectsOfAnySize) {
    const JsonValue few = parseJsonText(R"({"a":1,"b":2,"a":{"c":3}})");
    // The key "a" keeps its first place but takes the later value, even though that is an object
    // and the first was a number.
    EXPECT_EQ(writeJsonText(few), R"({"a":{"c":3},"b":2})");

    // Each key compared with every key before it, this many would take minutes.
    constexpr int keyCount = 200'000;
    std::string text = "{";
    for (int i = 0; i < keyCount; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Repeats the first and the last key, so the size must stay at 200,000 while k0 becomes -1 and
    // k199999 becomes an array, both in their old places.
    text += "\"k0\":-1,\"k199999\":[]}";
    const JsonValue many = parseJsonText(text);
    ASSERT_EQ(many.size(), static_cast<std::size_t>(keyCount));
    EXPECT_EQ(many.begin().key(), "k0");
    EXPECT_EQ(many.begin().value(), -1);
    // A key from the middle shows that the order of the text is kept: sorted as texts, k1234 would
    // not be at position 1234.
    EXPECT_EQ(std::next(many.begin(), 1234).key(), "k1234");
    EXPECT_EQ(std::prev(many.end()).key(), "k199999");
    EXPECT_TRUE(std::prev(many.end()).value().is_array());
}

TEST(JsonText, ACappedArrayKeepsItsFirstElementsAndEverythingElseIsReadWhole) {
    struct Case {
        std::string_view text;
        JsonArrayCap cap;
        std::string_view parsed;
    };
    // A cap is a path of keys from the root and a number of elements to keep. The path "a", "b"
    // caps only the array at b inside a, not the b at the root; the empty path means the root
    // itself, so with 0 a root array becomes [].
    const Case cases[] = {
        // Elements past the cap are dropped whole, however deeply they nest.
        {R"({"tags":[1,{"a":[2,{"b":3}]},[4,[5]],{"c":{"d":[6]}},null,"x"],"n":1})",
         {{"tags"}, 2},
         R"({"tags":[1,{"a":[2,{"b":3}]}],"n":1})"},
        // Other arrays are whole, those under the same key deeper down and those
        // inside kept elements too.
        {R"({"x":[1,2,3],"o":{"tags":[1,2,3]},"tags":[[1,2,3],[4]],"y":[1,2]})",
         {{"tags"}, 1},
         R"({"x":[1,2,3],"o":{"tags":[1,2,3]},"tags":[[1,2,3]],"y":[1,2]})"},
        // A repeated key is capped as well; its last value takes the first one's place.
        {R"({"tags":[1,2,3],"a":0,"tags":[4,5,6]})", {{"tags"}, 2}, R"({"tags":[4,5],"a":0})"},
        {R"({"a":{"b":[1,2,3],"c":[1,2,3]},"b":[1,2,3]})",
         {{"a", "b"}, 1},
         R"({"a":{"b":[1],"c":[1,2,3]},"b":[1,2,3]})"},
        {R"([1,[2],{"a":3}])", {{}, 0}, "[]"},
        {R"({"tags":[1,2]})", {{"tags"}, 5}, R"({"tags":[1,2]})"},
        // A value at the place that is not an array, and a text without the place, are whole.
        {R"({"tags":{"k":[1,2]}})", {{"tags"}, 0}, R"({"tags":{"k":[1,2]}})"},
        {R"([[1,2],{"tags":[1,2]}])", {{"tags"}, 0}, R"([[1,2],{"tags":[1,2]}])"},
        {R"("text")", {{"tags"}, 0}, R"("text")"},
    };
    // Comparing written texts checks the order of the keys along with the values.
    for (const Case& c : cases) EXPECT_EQ(writeJsonText(parseJsonText(c.text, c.cap)), c.parsed) << c.text;

    // The dropped elements are still read: text that is not JSON, or nested too
    // deep, fails as it does without a cap.
    const JsonArrayCap one{{"tags"}, 1};
    EXPECT_THROW(parseJsonText(R"({"tags":[1,2,{"a":]}]})", one), JsonDecodingError);
    EXPECT_THROW(parseJsonText(R"({"tags":[1,2)", one), JsonDecodingError);
    // The dropped element nests exactly to the limit by itself; the object and the array around it
    // make it two levels too deep. Depth must therefore be counted from the root, also while
    // elements are dropped.
    EXPECT_THROW(parseJsonText(
                     "{\"tags\":[1," + std::string(maxJsonNesting, '[') + std::string(maxJsonNesting, ']') + "]}", one),
                 JsonDecodingError);
}

TEST(JsonText, KeysThatAllHashAlikeAreFoundInLogarithmicallyManyComparisonsEach) {
    // A hash index of these would compare each new key with every key before it.
    constexpr std::size_t keyCount = 2048;
    const std::vector<std::string> keys = testing::keysOfOneStringHash(keyCount);
    // Whether the keys collide depends on the standard library's hash, so it is checked first;
    // with differing hashes the test would prove nothing.
    for (const std::string& key : keys) ASSERT_EQ(std::hash<std::string>()(key), std::hash<std::string>()(keys[0]));
    std::string text = testing::jsonObjectOf(keys);
    // The closing brace becomes a comma so that the first key can be added once more with -1. That
    // repeat is also one more lookup, made when the index is full.
    text.back() = ',';
    text += writeJsonText(JsonValue(keys[0])) + ":-1}";

    // The builder is driven directly, not through parseJsonText, because its count of comparisons
    // is needed after the parse.
    JsonTreeBuilder builder;
    JsonValue::sax_parse(text, &builder);
    const JsonValue object = builder.take();
    ASSERT_EQ(object.size(), keyCount);
    EXPECT_EQ(object.begin().key(), keys[0]);
    EXPECT_EQ(object.begin().value(), -1);
    EXPECT_EQ(std::prev(object.end()).key(), keys.back());
    // Each key is compared with about as many others as the index is deep: twice
    // log2(2048) at most.
    EXPECT_LE(builder.keyComparisons(), (keyCount + 1) * 2 * 11);
}

TEST(Uuid, TextFormsAndRandomVersion) {
    const auto id = Uuid::random();
    const std::string text = id.string();
    ASSERT_EQ(text.size(), 36u);
    // Position 14 is the first digit of the third group, after 8 + 1 + 4 + 1 characters, and holds
    // the version; 4 means random.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(text, Uuid::random().string());
    for (char c : text)
        EXPECT_TRUE(c == '-' || std::isdigit(static_cast<unsigned char>(c)) ||
                    std::isupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Uuid::fromString(text), id);

    // Length, hyphens and digits are all checked: the braced text has the right 36 characters and
    // is still refused, and nothing may follow a complete identifier.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                            "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
                            "{621E1F8-C36C-495A-93FC-0C247A3E6E5F"})
        EXPECT_FALSE(Uuid::fromString(bad)) << bad;
}

// 978307200 is the start of 2001 in UTC as Unix seconds and is subtracted on writing, so
// 978307260.25 becomes 60.25. Earlier times are negative: -1.5 reads as 978307198.5.
TEST(Date, CodedAsSecondsSinceTwoThousandOne) {
    EXPECT_EQ(writeJsonText(encodeJson(Date::fromUnixSeconds(978307200))), "0");
    EXPECT_EQ(writeJsonText(encodeJson(Date::fromUnixSeconds(978307260.25))), "60.25");
    EXPECT_DOUBLE_EQ(decodeJson<Date>(parseJsonText("-1.5")).unixSeconds(), 978307198.5);
}

TEST(SongTag, StrictRecordOfKeyAndValue) {
    const SongTag tag{"title", "Má vlast"};
    EXPECT_EQ(writeJsonText(encodeJson(tag)), R"({"key":"title","value":"Má vlast"})");
    // Both keys are required, but their order is free and unknown ones are ignored.
    EXPECT_EQ(decodeJson<SongTag>(parseJsonText(R"({"value":"v","key":"k","x":1})")), (SongTag{"k", "v"}));
    EXPECT_THROW(decodeJson<SongTag>(parseJsonText(R"({"key":"k"})")), JsonDecodingError);
    // The hash must depend on which text is the key and which the value; a plain XOR of the two
    // would give swapped tags the same hash.
    EXPECT_NE(std::hash<SongTag>()({"a", "b"}), std::hash<SongTag>()({"b", "a"}));
}

} // namespace
} // namespace cadenzio
