// The key under which the sync server counts a remote host: its failed proofs and
// its connections still in the handshake. An IPv4 host is its address, also when
// the dual-stack listener sees it mapped into IPv6. An IPv6 host is its /64
// network: one machine can take any number of addresses inside the network it is
// on, so counting addresses would give it any number of attempts. Include only in
// .cpp files: it brings in Asio.
#pragma once

#include <asio/ip/address.hpp>

#include <string>

namespace cadenzio {

/// "192.0.2.7" for an IPv4 address; "2001:db8:1:2::/64" for any address of that IPv6 network.
std::string syncPeerKey(const asio::ip::address& address);

} // namespace cadenzio
