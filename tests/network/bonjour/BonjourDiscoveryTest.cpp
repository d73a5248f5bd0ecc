/*
 * Checks two functions of BonjourDiscovery that need no network: sortedByName, which orders hosts
 * by name, and describe, which turns a network error into a sentence for the user. The sort
 * compares names in canonical form and leaves equal ones in their order. describe chooses between
 * five sentences by the error's text and code and returns the chosen one in the current language.
 */
#include "network/bonjour/BonjourDiscovery.hpp"

#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <avahi-common/error.h>

#include <cerrno>

namespace cadenzio {
namespace {

// The endpoint repeats the name, so hosts made from the same name are equal and whole lists can be
// compared.
DiscoveredHost host(std::string name) { return {name, ServiceEndpoint{name, "_cadenzioorvo._tcp", "local"}}; }

std::vector<std::string> names(const std::vector<DiscoveredHost>& hosts) {
    std::vector<std::string> result;
    for (const auto& found : hosts) result.push_back(found.name);
    return result;
}

TEST(BonjourDiscoveryTest, HostsAreSortedByCodePointsOfTheirCanonicalForm) {
    // By code point all capitals precede the small letters, so "Zed" (0x5A) comes before "alpha"
    // (0x61).
    EXPECT_EQ(names(BonjourDiscovery::sortedByName({host("beta"), host("Alpha"), host("alpha"), host("Zed")})),
              (std::vector<std::string>{"Alpha", "Zed", "alpha", "beta"}));
    // A name comes before a longer one that starts with it, and "Ω" lies beyond ASCII and so after
    // "z".
    EXPECT_EQ(names(BonjourDiscovery::sortedByName({host("ab"), host("a"), host("Ω"), host("z")})),
              (std::vector<std::string>{"a", "ab", "z", "Ω"}));
    // "é" written as one code point and as "e" with a combining accent are the same name: their order stays.
    const auto composed = host("Caf\u00e9");
    auto decomposed = host("Cafe\u0301");
    decomposed.endpoint = ServiceEndpoint{"other", "_cadenzioorvo._tcp", "local"};
    const auto sorted = BonjourDiscovery::sortedByName({decomposed, host("Cafe"), composed});
    EXPECT_EQ(sorted, (std::vector<DiscoveredHost>{host("Cafe"), decomposed, composed}));
    EXPECT_TRUE(BonjourDiscovery::sortedByName({}).empty());
}

TEST(BonjourDiscoveryTest, ErrorsAreDescribedByTheirErrnoNamesAndMarkers) {
    const std::string permission =
        "The app may not use the local network: iPhone Settings → Cadenzio → Local Network → turn on.";
    const std::string cut = "The connection was cut – the computer went to sleep or the app was closed. Trying again…";
    const std::string offline =
        "The phone is not on any network – turn on Wi-Fi or connect the computer to the phone's hotspot.";
    const std::string refused =
        "The computer was found, but Cadenzio is not running on it or the phone connection is turned off.";
    const std::string silent = "The computer is not answering – it may be asleep, the app may be closed, or it is on "
                               "a different network (Wi-Fi or hotspot).";
    // The third case has the code ECONNREFUSED, which by itself gives the sentence about Cadenzio
    // not running. Its text "NOT PERMITTED" wins, so the text is looked at before that code, and
    // in any letter case. The last two cases show that errors from outside the posix domain can
    // end in the sentence about a computer not answering.
    const std::vector<std::pair<NetworkError, std::string>> cases = {
        {NetworkError::posix(EPERM), permission}, // "Operation not permitted"
        {{NetworkError::Domain::serviceDiscovery, -65570, "PolicyDenied (-65570)"}, permission},
        {{NetworkError::Domain::posix, ECONNREFUSED, "Local network NOT PERMITTED"}, permission},
        {NetworkError::posix(EPIPE), cut},
        {NetworkError::posix(ECONNABORTED), cut},
        {NetworkError::posix(ECONNRESET), cut},
        {NetworkError::posix(ENETDOWN), offline},
        {NetworkError::posix(ENETUNREACH), offline},
        {NetworkError::posix(ENOTCONN), offline},
        {NetworkError::posix(ECONNREFUSED), refused},
        {NetworkError::posix(ETIMEDOUT), silent},
        {NetworkError::posix(EHOSTUNREACH), silent},
        {NetworkError::serviceDiscovery(AVAHI_ERR_NO_DAEMON), silent},
        {{NetworkError::Domain::other, 1, "Host not found"}, silent},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(BonjourDiscovery::describe(error), text) << error.description;

    Loc::setLanguageForTesting(AppLanguage::czech);
    // The English sentence is the key for its translation.
    EXPECT_EQ(BonjourDiscovery::describe(NetworkError::posix(ECONNREFUSED)), Loc::translate(refused));
    // Without this check, a missing Czech text that fell back to English would go unnoticed in the
    // comparison above.
    EXPECT_NE(BonjourDiscovery::describe(NetworkError::posix(ECONNREFUSED)), refused);
    // The language is process-wide, and tests that compare English sentences depend on it.
    Loc::setLanguageForTesting(AppLanguage::english);
}

} // namespace
} // namespace cadenzio
