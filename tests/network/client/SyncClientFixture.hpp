// A sync client whose callbacks write what they receive into a log, beside the
// server fixture, and a clock that the tests move by hand.
#pragma once

#include "network/client/SyncClient.hpp"
#include "network/server/SyncServerFixture.hpp"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace cadenzio::testing {

/// Seconds that pass only when a test says so.
class ManualClock {
public:
    double now() const { return seconds_.load(); }
    // The load and the store are two separate atomic steps, so only one thread at a time may
    // advance the clock, or one of two additions could be lost. Reading from other threads
    // meanwhile is fine.
    void advance(double seconds) { seconds_ = seconds_.load() + seconds; }
    // The returned function keeps a pointer to this clock, so the clock must outlive whatever
    // calls the function.
    SyncClient::Clock clock() {
        return [this] { return now(); };
    }

private:
    std::atomic<double> seconds_{1000};
};

class SyncClientFixture : public SyncServerFixture {
protected:
    /// A client whose callbacks log; with the manual clock and a fast timer when asked.
    std::unique_ptr<SyncClient> makeClient(bool manualTime = false) {
        // The client's callbacks capture this fixture, and with manual time its clock does too. A
        // test must therefore let go of the client before the fixture is destroyed, as a local
        // variable in the test body does.
        auto made = manualTime ? std::make_unique<SyncClient>("Test phone", SyncProtocol::orvoVersion,
                                                              manualClock.clock(), 0.005)
                               : std::make_unique<SyncClient>("Test phone", SyncProtocol::orvoVersion);
        made->onStateChange = [this](const SyncClientState& state) {
            log("state " + describe(state));
            // Taken only after log() has returned. log() locks the same mutex, and locking a
            // std::mutex twice on one thread is undefined behaviour, so swapping these two steps
            // would break the callback.
            std::lock_guard lock(mutex);
            states.push_back(state);
            stateTimes.push_back(manualClock.now());
        };
        made->onDeviceSecretIssued = [this](const std::vector<std::uint8_t>& secret) {
            log("secret");
            std::lock_guard lock(mutex);
            issuedSecrets.push_back(secret);
        };
        made->onMasterName = [this](const std::string& name) { log("master " + name); };
        made->onRole = [this](NetworkSettings::Role role) { log("role " + std::string(rawValue(role))); };
        // Network errors and documents go only into their own lists, so a test that compares the
        // whole of events does not see them.
        made->onNetworkError = [this](const std::optional<std::string>& text) {
            std::lock_guard lock(mutex);
            networkErrors.push_back(text);
        };
        made->onShowDocument = [this](const ShowDocument& document) {
            std::lock_guard lock(mutex);
            documents.push_back(document);
        };
        return made;
    }

    // Gives the text that follows "state " in the log. The attempt and the reason are part of it:
    // a second attempt reads "reconnecting 2".
    static std::string describe(const SyncClientState& state) {
        using Kind = SyncClientState::Kind;
        switch (state.kind) {
        case Kind::disconnected: return "disconnected";
        case Kind::connecting: return "connecting";
        case Kind::authenticating: return "authenticating";
        case Kind::connected: return "connected";
        case Kind::reconnecting: return "reconnecting " + std::to_string(state.attempt);
        case Kind::authFailed: return "authFailed " + state.reason;
        }
        return {};
    }

    // Must not be called with the mutex held, because it takes the lock itself.
    void log(std::string line) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so the test can walk through it while callbacks go on
    // adding lines.
    std::vector<std::string> loggedEvents() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::vector<SyncClientState> loggedStates() {
        std::lock_guard lock(mutex);
        return states;
    }
    // Compares only the latest state. One that was reached and left again before a check does not
    // count, so look for passing states in loggedStates() instead.
    bool reached(const SyncClientState& state, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return waitFor(
            [&] {
                const auto all = loggedStates();
                return !all.empty() && all.back() == state;
            },
            limit);
    }

    ManualClock manualClock;
    std::vector<std::string> events;
    std::vector<SyncClientState> states;
    // Runs in step with states: both are filled under one lock, so the time at an index belongs to
    // the state at that index. The times come from manualClock even when the client was made
    // without it.
    std::vector<double> stateTimes;
    std::vector<std::vector<std::uint8_t>> issuedSecrets;
    std::vector<std::optional<std::string>> networkErrors;
    std::vector<ShowDocument> documents;
};

} // namespace cadenzio::testing
