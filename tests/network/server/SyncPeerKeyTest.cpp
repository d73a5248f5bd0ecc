/*
 * Checks that syncPeerKey turns an address into the text that stands for its host: an IPv4
 * address, mapped into IPv6 or not, gives its dotted form, and the other IPv6 addresses give their
 * first 64 bits as a /64 network, without the interface.
 */
#include "network/server/SyncPeerKey.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(SyncPeerKey, AnIPv4HostIsItsAddressAndAnIPv6HostItsNetwork) {
    const struct {
        const char* address;
        const char* key;
    } cases[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"127.0.0.1", "127.0.0.1"},
        {"::ffff:192.168.1.20", "192.168.1.20"}, // an IPv4 peer of the dual-stack listener
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"fe80::1c2d:3e4f:5a6b:7c8d%1", "fe80::/64"}, // link-local, with its interface
        {"fe80::2", "fe80::/64"},
        {"::1", "::/64"},
    };
    for (const auto& c : cases) EXPECT_EQ(syncPeerKey(asio::ip::make_address(c.address)), c.key) << c.address;
}

} // namespace
} // namespace cadenzio
