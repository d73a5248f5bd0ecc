/*
 * Finds the shared JACK server through the environment and runs private jackd processes that a
 * test can pause, kill or stop. A private server is started by its constructor but may not take
 * clients yet, so a test calls `waitUntilAnswering` before it connects. The destructor also clears
 * the shared memory files that a killed server could not remove itself.
 */
#include "audio/support/JackTestServer.hpp"

#include "support/JackServerSlots.hpp"

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace cadenzio::testing {

std::optional<std::string> sharedJackServer() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    // An empty variable counts as unset.
    if (!name || !*name) return std::nullopt;
    return std::string(name);
}

std::string testClientName() { return "Cadenzio-test-" + std::to_string(::getpid()); }

namespace {

/// The name, once the names that killed test servers left taken are free again:
/// the machine has room for eight.
std::string withFreeSlots(std::string name) {
    freeStaleJackServerSlots();
    return name;
}

} // namespace

PrivateJackServer::PrivateJackServer(std::string name, int periodFrames)
    : name_(withFreeSlots(std::move(name))), process_({"jackd", "--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000", "-p",
                                        std::to_string(periodFrames), "-P", "8", "-C", "2"}) {}

PrivateJackServer::~PrivateJackServer() {
    // A paused process acts on a termination signal only once it continues, so it is resumed
    // first.
    resume();
    process_.terminate();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        const std::string file = entry.path().filename().string();
        // The underscores around the name keep a server called "a" from matching the files of one
        // called "ab".
        if ((file.starts_with("jack_sem.") && file.find("_" + name_ + "_") != std::string::npos) ||
            file.starts_with("jack_" + name_ + "_"))
            std::filesystem::remove_all(entry.path(), error);
    }
}

void PrivateJackServer::pause() {
    // A pid of zero or below would make `kill` signal a whole group of processes.
    if (process_.pid() > 0) ::kill(process_.pid(), SIGSTOP);
}

void PrivateJackServer::resume() {
    if (process_.pid() > 0) ::kill(process_.pid(), SIGCONT);
}

bool PrivateJackServer::waitUntilAnswering() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A server that has ended cannot answer any more, so its exit ends the wait before the minute
    // is over.
    while (process_.running() && std::chrono::steady_clock::now() < deadline) {
        jack_status_t status{};
        // Opening a client is the test of readiness. JackNoStartServer keeps libjack from starting
        // a server of its own, which would answer in place of this one.
        if (jack_client_t* client = jack_client_open(
                "probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status, name_.c_str())) {
            jack_client_close(client);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace cadenzio::testing
