/*
 * Checks the names, PINs and secrets by which a device is known to its peers, and the texts shown
 * for the state of its connection. The fixture puts an in-memory store in place of the
 * process-wide settings, so a test can call the static functions and then look at the very keys
 * they wrote. Language, settings and the service flavor are shared by the whole process, so
 * whatever a test changes has to be put back.
 */
#include "network/identity/SyncIdentity.hpp"

#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"
#include "network/identity/HostNames.hpp"
#include "network/identity/SyncFlavor.hpp"
#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace cadenzio {
namespace {

class SyncIdentityTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::setStandard(settings); }
    void TearDown() override {
        // A fresh store, so that nothing this test wrote stays visible through the standard
        // settings. The language goes back as well, because one test switches it to Czech.
        SettingsStore::setStandard(SettingsStore::inMemory());
        Loc::setLanguageForTesting(AppLanguage::english);
    }
    std::shared_ptr<SettingsStore> settings = SettingsStore::inMemory();
};

TEST_F(SyncIdentityTest, DeviceIDIsMadeOnceAndKept) {
    const std::string made = SyncIdentity::deviceID();
    // The ID is a UUID in capital letters, 8-4-4-4-12 hexadecimal digits.
    EXPECT_TRUE(std::regex_match(made, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    EXPECT_EQ(SyncIdentity::deviceID(), made);
    EXPECT_EQ(settings->string("Cadenzio.deviceID"), made);

    // An empty ID counts as stored: it is returned as it is and no new one is made.
    settings->setString("Cadenzio.deviceID", "");
    EXPECT_EQ(SyncIdentity::deviceID(), "");
}

TEST_F(SyncIdentityTest, PINsAreMadeOnlyForTheMaster) {
    // Loading a player PIN that was never saved gives nothing and, as the next line shows, writes
    // nothing either.
    EXPECT_EQ(SyncIdentity::loadPlayerPIN(), std::nullopt);
    EXPECT_FALSE(settings->string("Cadenzio.playerPIN"));
    SyncIdentity::savePlayerPIN("");
    EXPECT_EQ(SyncIdentity::loadPlayerPIN(), "");

    // Unlike the device ID and the player PIN, an empty master PIN counts as missing, so a new one
    // is made and stored.
    settings->setString("Cadenzio.masterPIN", "");
    const std::string made = SyncIdentity::loadOrCreateMasterPIN();
    EXPECT_TRUE(std::regex_match(made, std::regex("[0-9]{6}")));
    EXPECT_EQ(settings->string("Cadenzio.masterPIN"), made);
    // A saved PIN is kept as given; the six digit form holds only for PINs made here.
    SyncIdentity::saveMasterPIN("12ab");
    EXPECT_EQ(SyncIdentity::loadOrCreateMasterPIN(), "12ab");
}

TEST_F(SyncIdentityTest, DeviceSecretsAreKeptPerHostTextExactly) {
    const std::vector<std::uint8_t> secret(32, 0xA5);
    SyncIdentity::saveDeviceSecret(secret, "Studio.local");
    // Differs from the host above only in its first letter's case, yet gets an entry of its own.
    // Forgetting one of the two must leave the other.
    SyncIdentity::saveDeviceSecret({1, 2, 3}, "studio.local");
    EXPECT_TRUE(settings->string("Cadenzio.deviceSecret.Studio.local"));
    EXPECT_EQ(SyncIdentity::deviceSecret("Studio.local"), secret);

    SyncIdentity::forgetDeviceSecret("Studio.local");
    EXPECT_EQ(SyncIdentity::deviceSecret("Studio.local"), std::nullopt);
    EXPECT_EQ(SyncIdentity::deviceSecret("studio.local"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(SyncIdentityNames, BonjourServiceNamePrefersTheGivenNameAndTrimsOnlyTheHostName) {
    EXPECT_EQ(SyncIdentity::bonjourServiceName(std::nullopt, "studio-pc.local"), "studio-pc");
    // An empty given name is treated like none, so the host name is used without its ".local". A
    // given name keeps that ending, as "Pult.local" shows below.
    EXPECT_EQ(SyncIdentity::bonjourServiceName(std::string(), "studio-pc.local"), "studio-pc");
    EXPECT_EQ(SyncIdentity::bonjourServiceName(std::nullopt, "studio-pc"), "studio-pc");
    EXPECT_EQ(SyncIdentity::bonjourServiceName(std::string("Pult.local"), "studio-pc.local"), "Pult.local");

    testing::ScratchFolder folder;
    // The value is in quotes and has escaped quotes inside. The reader must skip the CHASSIS line,
    // drop the outer quotes and turn each \" into a plain quote.
    testing::writeFile(folder / "machine-info", "CHASSIS=desktop\nPRETTY_HOSTNAME=\"Zvukař \\\"A\\\" pult\"\n");
    EXPECT_EQ(HostNames::prettyHostName(folder / "machine-info"), "Zvukař \"A\" pult");
    EXPECT_EQ(HostNames::prettyHostName(folder / "missing"), std::nullopt);
    // Only the file name and the folder right above it are fixed; where that folder lies is not
    // checked.
    EXPECT_EQ(SyncIdentity::trustedDevicesURL().filename(), "trusted-devices.json");
    EXPECT_EQ(SyncIdentity::trustedDevicesURL().parent_path().filename(), "Cadenzio");
}

TEST_F(SyncIdentityTest, StatusTextOfEveryState) {
    using State = SyncClientState;
    // Known reasons are matched with their exact case: "Wrong PIN" has its own text, while "wrong
    // PIN" falls through to the general refusal, just as "Rejected" does. The number of the
    // attempt does not show in the text.
    const std::vector<std::pair<State, std::string>> cases = {
        {State::disconnected(), "Disconnected"},
        {State::connecting(), "Connecting…"},
        {State::authenticating(), "Authenticating…"},
        {State::connected(), "Connected"},
        {State::reconnecting(1), "Connection lost – trying to reconnect…"},
        {State::reconnecting(17), "Connection lost – trying to reconnect…"},
        {State::authFailed("Wrong PIN"), "Wrong PIN"},
        {State::authFailed("wrong PIN"), "The computer refused the connection"},
        {State::authFailed("PIN required"), "Enter the PIN from the main computer"},
        {State::authFailed("Unknown device"), "This device is not paired – enter the PIN"},
        {State::authFailed("Too many attempts, try again later"), "Too many attempts, try again later"},
        {State::authFailed("Pairing is not enabled on the master"),
         "The phone connection is turned off on the computer"},
        {State::authFailed("Rejected"), "The computer refused the connection"},
    };
    for (const auto& [state, text] : cases) EXPECT_EQ(SyncIdentity::statusText(state), text);

    Loc::setLanguageForTesting(AppLanguage::czech);
    for (const auto& [state, text] : cases) EXPECT_EQ(SyncIdentity::statusText(state), Loc::translate(text));
    // The loop above would also pass if translate() handed back the English text, so this makes
    // sure that Czech really differs.
    EXPECT_NE(SyncIdentity::statusText(State::connected()), "Connected");
}

// Relies on the starting values, so a test that runs earlier in the same process must not leave
// the flavor changed.
TEST(SyncFlavorTest, StartsAsTheShowEditionAndSwitchesToThisEdition) {
    EXPECT_EQ(SyncFlavor::serviceType(), "_cadenzio._tcp");
    EXPECT_EQ(SyncFlavor::defaultPort(), 9001);
    SyncFlavor::useOrvo();
    EXPECT_EQ(SyncFlavor::serviceType(), "_cadenzioorvo._tcp");
    EXPECT_EQ(SyncFlavor::defaultPort(), 9002);
    // Back to the start for the other tests of this process.
    SyncFlavor::setServiceType("_cadenzio._tcp");
    SyncFlavor::setDefaultPort(9001);
}

} // namespace
} // namespace cadenzio
