// The avahi-daemon that scripts/test starts on the loopback interface, and the
// skip of the Bonjour tests where none answers.
#pragma once

#include <string>
#include <vector>

namespace cadenzio::testing {

/// True when an avahi-daemon answers on the system bus.
bool avahiDaemonAnswers();

/// One resolved service as `avahi-browse -rpt` prints it.
struct BrowsedService {
    std::string name; ///< unescaped ("Studio PC", not "Studio\032PC")
    std::string type;
    std::string address;
    int port = 0;
    std::string txt;
};

/// The resolved services of the type that avahi-browse finds now.
std::vector<BrowsedService> browseServices(const std::string& type);

/// Skips the current test when no avahi-daemon answers.
#define CADENZIO_REQUIRE_AVAHI_DAEMON()                                                                                \
    if (!::cadenzio::testing::avahiDaemonAnswers())                                                                    \
    GTEST_SKIP() << "No avahi-daemon answers on the system D-Bus; scripts/test starts one for this test"

} // namespace cadenzio::testing
