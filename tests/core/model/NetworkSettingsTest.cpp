/*
 * Pins down the JSON form of the network settings: the text of each role, the key order, which
 * fields are left out and which faults are refused. The local helpers join text parsing and
 * decoding, so a test goes from JSON text to a value or an error kind in one call.
 */
#include "core/model/NetworkSettings.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using Role = NetworkSettings::Role;

NetworkSettings read(std::string_view text) { return decodeJson<NetworkSettings>(parseJsonText(text)); }

// Returns the kind of the decoding error. If the text is read after all, the failure is recorded
// first, so the returned dataCorrupted cannot make a test pass by accident.
JsonErrorKind readError(std::string_view text) {
    try {
        read(text);
    } catch (const JsonDecodingError& error) {
        return error.kind();
    }
    ADD_FAILURE() << text << " was read";
    return JsonErrorKind::dataCorrupted;
}

TEST(NetworkSettings, RolesAreCodedByTheirRawTexts) {
    // The text for fohController is "foh", not the enumerator's name, so the two must not be
    // swapped.
    const std::pair<Role, std::string_view> roles[] = {
        {Role::master, "master"}, {Role::fohController, "foh"}, {Role::companion, "companion"}};
    for (const auto& [role, raw] : roles) {
        EXPECT_EQ(rawValue(role), raw);
        EXPECT_EQ(NetworkSettings::roleFromRawValue(raw), role);
    }
    for (std::string_view raw : {"fohController", "Master", ""}) EXPECT_FALSE(NetworkSettings::roleFromRawValue(raw));
}

TEST(NetworkSettings, WritesOnlyWhatIsSetInItsKeyOrder) {
    const NetworkSettings fresh;
    EXPECT_EQ(writeJsonText(encodeJson(fresh)), R"({"role":"master","masterPort":9001})");
    EXPECT_EQ(read(R"({"role":"master","masterPort":9001})"), fresh);

    // The PIN is text, which keeps the leading zero of "0420".
    const NetworkSettings remote{Role::fohController, "studio.local", 9100, "0420"};
    const std::string text = writeJsonText(encodeJson(remote));
    EXPECT_EQ(text, R"({"role":"foh","masterHost":"studio.local","masterPort":9100,"pairingPIN":"0420"})");
    EXPECT_EQ(read(text), remote);
    EXPECT_EQ(std::hash<NetworkSettings>()(read(text)), std::hash<NetworkSettings>()(remote));
}

TEST(NetworkSettings, ReadsStrictly) {
    // A null host reads as absent, and the unknown key is ignored.
    const NetworkSettings foh = read(R"({"role":"foh","masterPort":9001,"masterHost":null,"extra":1})");
    EXPECT_EQ(foh, (NetworkSettings{Role::fohController, std::nullopt, 9001, std::nullopt}));
    EXPECT_EQ(readError(R"({"role":"fohController","masterPort":9001})"), JsonErrorKind::dataCorrupted);
    EXPECT_EQ(readError(R"({"role":"foh"})"), JsonErrorKind::keyNotFound);
    EXPECT_EQ(readError(R"({"masterPort":9001})"), JsonErrorKind::keyNotFound);
    EXPECT_EQ(readError(R"({"role":"foh","masterPort":"9001"})"), JsonErrorKind::typeMismatch);
    EXPECT_EQ(readError(R"({"role":"foh","masterPort":9001,"pairingPIN":1234})"), JsonErrorKind::typeMismatch);
}

} // namespace
} // namespace cadenzio
