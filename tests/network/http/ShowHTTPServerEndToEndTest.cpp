/*
 * Starts a real show server on a loopback port and checks its answers byte for byte, asking
 * through the curl program or, where the timing and form of the bytes matter, through a raw
 * socket. The show comes from a function given to configure(), which a test may set or replace
 * while the server runs. Expected answers are built by one helper, so a change to the server's
 * headers has to be made there too.
 */
#include "network/http/ShowHTTPServer.hpp"

#include "core/sync/SyncCodec.hpp"
#include "network/server/SyncNetworkError.hpp"
#include "network/support/RawSyncPeer.hpp"
#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;

/// What curl prints for the request: status line, headers and body, byte for byte.
std::string curl(std::uint16_t port, const std::string& path, const std::vector<std::string>& options = {}) {
    testing::ScratchFolder folder;
    // With --include the headers land in the output next to the body. curl gives up by itself
    // after 10 seconds, before the 15 second wait for the process ends.
    std::vector<std::string> arguments{"curl", "--silent", "--include", "--http1.1", "--max-time", "10"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("http://127.0.0.1:" + std::to_string(port) + path);
    testing::ChildProcess process(arguments, folder / "response");
    process.wait(15s);
    return testing::readFile(folder / "response");
}

// The word after the status is "OK" for every status, so a missing page is expected to begin with
// "HTTP/1.1 404 OK". Header order and spelling count as well, because the tests compare whole
// strings.
std::string expectedResponse(int status, const std::string& type, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " OK\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

ShowDocument showWithPIN() {
    ShowDocument document;
    document.manifest.name = "Koncert v Žluťoučkém sále"; // Content-Length counts UTF-8 bytes
    document.manifest.network.pairingPIN = "314159";
    document.songs = {testing::makeAudioSong(200)};
    return document;
}

class ShowHTTPServerEndToEnd : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which listeningPort() then reports.
    void SetUp() override { server.start(0); }
    // The read timeout in seconds, kept short so that the test with a silent client ends quickly.
    ShowHTTPServer server{0.3};
};

TEST_F(ShowHTTPServerEndToEnd, ShowIsServedAsJSONWithoutThePairingPIN) {
    const ShowDocument show = showWithPIN();
    server.configure([show] { return show; });
    ShowDocument expected = show;
    expected.manifest.network.pairingPIN.reset();
    const auto json = SyncCodec::encode(expected);
    const std::string body(json.begin(), json.end());

    const std::string response = curl(server.listeningPort(), "/show");
    EXPECT_EQ(response, expectedResponse(200, "application/json", body));
    EXPECT_EQ(response.find("314159"), std::string::npos);
    // The comparison above could not catch a key written with an empty value, since the expected
    // text comes from the same encoder. Searching for the key itself does.
    EXPECT_EQ(response.find("pairingPIN"), std::string::npos);
    // A substring test, as before: these ask for the show too.
    EXPECT_EQ(curl(server.listeningPort(), "/showcase"), response);
    EXPECT_EQ(curl(server.listeningPort(), "/show?x=1"), response);
}

TEST_F(ShowHTTPServerEndToEnd, OtherRequestsGetNotFoundAndAMissingShowAnError) {
    const std::string notFound = expectedResponse(404, "text/plain", "Not Found");
    EXPECT_EQ(curl(server.listeningPort(), "/"), notFound);
    EXPECT_EQ(curl(server.listeningPort(), "/show", {"--request", "POST"}), notFound);

    const std::string noShow = expectedResponse(500, "text/plain", "No show loaded");
    // Nothing has been configured yet here. A function that returns no show, set next, must give
    // the same answer.
    EXPECT_EQ(curl(server.listeningPort(), "/show"), noShow);
    server.configure([] { return std::optional<ShowDocument>(); });
    EXPECT_EQ(curl(server.listeningPort(), "/show"), noShow);
}

TEST_F(ShowHTTPServerEndToEnd, FirstChunkDecidesAndSilentOrBinaryClientsAreClosed) {
    server.configure([] { return showWithPIN(); });
    // The first chunk alone decides: an unfinished "GE" is not a request for the show.
    testing::RawSyncPeer partial(server.listeningPort());
    partial.sendBytes("GE");
    // The pause keeps the two pieces apart; sent back to back, they could reach the server as one
    // chunk that does ask for the show.
    std::this_thread::sleep_for(50ms);
    partial.sendBytes("T /show HTTP/1.1\r\n\r\n");
    std::string answer;
    char chunk[4096];
    // Reads until the server closes the connection (0) or the socket fails (below 0), as one
    // answer may take several reads.
    for (ssize_t count; (count = ::recv(partial.socket(), chunk, sizeof chunk, 0)) > 0;)
        answer.append(chunk, static_cast<std::size_t>(count));
    EXPECT_EQ(answer, expectedResponse(404, "text/plain", "Not Found"));

    // No answer for bytes that are not text, nor for a client that sends nothing (closed after the read timeout).
    testing::RawSyncPeer binary(server.listeningPort());
    binary.sendBytes(std::string("\xff\xfe GET /show", 11));
    testing::RawSyncPeer silent(server.listeningPort());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(binary.waitForClose(2000ms));
    EXPECT_TRUE(silent.waitForClose(2000ms));
    // A little under the 0.3 second timeout, because the server may have begun to count before
    // start was taken.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    // Zero means an orderly end of the stream with nothing left to read, so the server closed
    // without sending an answer.
    EXPECT_EQ(::recv(binary.socket(), chunk, sizeof chunk, 0), 0);
}

TEST_F(ShowHTTPServerEndToEnd, StopAndPortInUse) {
    // Remembered now, since listeningPort() is 0 once the server has stopped.
    const std::uint16_t port = server.listeningPort();
    ShowHTTPServer other;
    EXPECT_THROW(other.start(port), SyncNetworkError);
    server.stop();
    EXPECT_EQ(server.listeningPort(), 0);
    EXPECT_EQ(curl(port, "/show"), "");
    // The same object that failed to start above must start now: a failed start leaves it usable,
    // and stop() has freed the port.
    other.start(port);
    EXPECT_EQ(curl(port, "/nothing"), expectedResponse(404, "text/plain", "Not Found"));
}

} // namespace
} // namespace cadenzio
