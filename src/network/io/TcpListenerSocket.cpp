#include "network/io/TcpListenerSocket.hpp"

#include "core/text/Format.hpp"
#include "network/server/SyncNetworkError.hpp"

#include <asio/ip/v6_only.hpp>

#include <cstring>

namespace cadenzio {
namespace {

/// Opens, binds and listens on one protocol; false with the error when any step fails.
bool tryListen(asio::ip::tcp::acceptor& acceptor, const asio::ip::tcp::endpoint& endpoint, asio::error_code& error) {
    acceptor.open(endpoint.protocol(), error);
    if (error) return false;
    acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (endpoint.address().is_v6()) acceptor.set_option(asio::ip::v6_only(false), error);
    error.clear();
    acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (!error) return true;
    asio::error_code ignored;
    acceptor.close(ignored);
    return false;
}

} // namespace

asio::ip::tcp::acceptor openListeningSocket(asio::io_context& context, std::uint16_t port) {
    asio::ip::tcp::acceptor acceptor(context);
    asio::error_code error;
    if (tryListen(acceptor, {asio::ip::tcp::v6(), port}, error)) return acceptor;
    // Where IPv6 is missing or turned off the same port is opened for IPv4 alone.
    const bool portRefused = error == asio::error::address_in_use || error == asio::error::access_denied;
    if (!portRefused && tryListen(acceptor, {asio::ip::tcp::v4(), port}, error)) return acceptor;
    throw SyncNetworkError::listenerFailed(port, systemErrorText(error.value()));
}

std::string systemErrorText(int errorNumber) {
    if (const char* text = ::strerrordesc_np(errorNumber)) return text;
    return format("error %d", {errorNumber});
}

} // namespace cadenzio
