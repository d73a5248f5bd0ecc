// The JACK servers the device tests play into: the shared one that
// scripts/test starts (named by JACK_DEFAULT_SERVER), and private ones a test
// starts when it needs to stop a server under a running client.
#pragma once

#include "support/ChildProcess.hpp"

#include <memory>
#include <optional>
#include <string>

namespace cadenzio::testing {

/// The shared test server's name, or none when the tests run without one.
std::optional<std::string> sharedJackServer();

/// The JACK back end with a client name of this process's own: libjack mixes
/// up clients of one name that several test processes open at the same time.
std::string testClientName();

/// Skips the current test when no shared JACK server runs.
#define CADENZIO_REQUIRE_JACK_SERVER()                                                                                 \
    if (!::cadenzio::testing::sharedJackServer())                                                                      \
    GTEST_SKIP() << "JACK_DEFAULT_SERVER is not set; scripts/test starts a JACK server for this test"

/// A dummy-driver server of its own, 48000 Hz, 8 playback ports, 256-frame
/// periods unless asked for others.
class PrivateJackServer {
public:
    explicit PrivateJackServer(std::string name, int periodFrames = 256);
    /// Stops the server and removes the semaphores and sockets left behind.
    ~PrivateJackServer();
    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;
    const std::string& name() const { return name_; }
    /// True once the server answers clients; false when it ended first or did not
    /// answer within a minute (a busy machine can take seconds to start it).
    bool waitUntilAnswering();
    void stop() { process_.terminate(); }
    /// Stops the server where it stands (SIGSTOP), as a server that hangs; `resume` lets it go on.
    void pause();
    void resume();
    /// Ends the server at once, without its clean-up, as a crash would.
    void kill() { process_.kill(); }

private:
    std::string name_;
    ChildProcess process_;
};

} // namespace cadenzio::testing
