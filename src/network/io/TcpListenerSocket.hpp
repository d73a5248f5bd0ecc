// Opening the listening socket of a network service. Include only in .cpp files:
// it brings in Asio.
#pragma once

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <string>

namespace cadenzio {

/// A socket listening on the port on every address of this computer (IPv6 and
/// IPv4 together where the system has IPv6, else IPv4 alone), with address reuse
/// so that a restarted service gets its port back at once. Port 0 takes any free
/// port. Throws SyncNetworkError::listenerFailed.
asio::ip::tcp::acceptor openListeningSocket(asio::io_context& context, std::uint16_t port);

/// The system's English text for an error number ("Connection refused"), the
/// same whatever the process locale.
std::string systemErrorText(int errorNumber);

} // namespace cadenzio
