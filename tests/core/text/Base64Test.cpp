/*
 * Checks Base64 coding in both directions, the strictness of the decoder, and ByteData's form in
 * JSON, which is the same Base64 text in a string.
 */
#include "core/text/Base64.hpp"
#include "core/foundation/ByteData.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, StandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    // The cases cover all three padding lengths and, in the last one, the characters + and /.
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::encode(bytesOf(plain)), coded);
        EXPECT_EQ(Base64::decode(coded), bytesOf(plain)) << coded;
    }
    // 32 bytes make 11 groups of three, the last one padded, and 11 * 4 is 44.
    EXPECT_EQ(Base64::encode(std::vector<std::uint8_t>(32, 0)).size(), 44u);
}

// Missing or misplaced padding, white space and the URL alphabet are refused. So is "Zh==", whose
// unused low bits are not zero.
TEST(Base64, StrictDecodingRefusesEverythingElse) {
    for (const char* bad : {"Zg", "Zg=", "Zm9v\n", " Zm9v", "Zm9-", "Zm9_", "Z===", "Zh==", "Zm9=Zm9v", "Zm=v"})
        EXPECT_FALSE(Base64::decode(bad)) << bad;
}

TEST(ByteData, CodedAsBase64Text) {
    EXPECT_EQ(writeJsonText(encodeJson(ByteData{bytesOf("foo")})), "\"Zm9v\"");
    EXPECT_EQ(decodeJson<ByteData>(parseJsonText("\"Zm9vYg==\"")).bytes, bytesOf("foob"));
    // In JSON, bad Base64 shows up as a decoding error and not as empty bytes.
    EXPECT_THROW(decodeJson<ByteData>(parseJsonText("\"Zm9vYg\"")), JsonDecodingError);
}

} // namespace
} // namespace cadenzio
