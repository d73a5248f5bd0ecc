// A sync server on a free loopback port with a companion PIN and a FOH PIN, whose
// callbacks record what they receive, for the server tests.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "network/server/SyncServer.hpp"
#include "support/SongFixtures.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace cadenzio::testing {

inline constexpr char kCompanionPIN[] = "042917";
inline constexpr char kFohPIN[] = "771203";

// Server callbacks may run while a test does, so they write the recording fields under the mutex,
// and recordedCounts and recordedCommands return copies made under the same lock.
class SyncServerFixture : public ::testing::Test {
protected:
    // Creates and starts in one step. A test that needs a further callback in place before the
    // start calls makeServer and start itself.
    void startServer(SyncServer::Limits limits = {}, bool advertise = false) {
        server = makeServer(limits, advertise);
        server->start("Cadenzio Test", "_cadenzioorvo._tcp");
    }

    // With port 0 the system picks a free port, which port() reports once the server listens. The
    // callbacks capture this fixture, so the server must not outlive it.
    std::unique_ptr<SyncServer> makeServer(SyncServer::Limits limits = {}, bool advertise = false,
                                           std::uint16_t port = 0) {
        auto made = std::make_unique<SyncServer>(port, security, advertise, SyncProtocol::orvoVersion, limits);
        made->onCommand = [this](const TransportCommand& command) {
            std::lock_guard lock(mutex);
            commands.push_back(command);
        };
        made->onEdit = [this](const ShowEdit& edit) {
            std::lock_guard lock(mutex);
            edits.push_back(edit);
        };
        made->onClientCountChanged = [this](std::int64_t count) {
            std::lock_guard lock(mutex);
            counts.push_back(count);
        };
        // Takes the same mutex as setSnapshot. It is not recursive, so a test must not hold it
        // while calling into the server.
        made->snapshotProvider = [this] {
            std::lock_guard lock(mutex);
            return snapshot;
        };
        return made;
    }

    std::uint16_t port() const { return server->listeningPort(); }

    std::vector<std::int64_t> recordedCounts() {
        std::lock_guard lock(mutex);
        return counts;
    }
    std::vector<TransportCommand> recordedCommands() {
        std::lock_guard lock(mutex);
        return commands;
    }
    // Waits until the latest count equals the value; an earlier match that has since been replaced
    // does not do. It is false if that does not happen before waitFor gives up.
    bool countReached(std::int64_t value) {
        return waitFor([&] {
            const auto all = recordedCounts();
            return !all.empty() && all.back() == value;
        });
    }
    void setSnapshot(TransportSnapshot value) {
        std::lock_guard lock(mutex);
        snapshot = value;
    }

    static ShowDocument document(std::string name = "Concert") {
        ShowDocument made;
        made.manifest.name = std::move(name);
        // The songs come first, since the playlist is made from them.
        made.songs = {makeAudioSong(180), makeAudioSong(240)};
        made.playlists = {makePlaylist(made.songs)};
        return made;
    }

    void SetUp() override { security->setServerName("Studio"); }

    std::shared_ptr<InMemoryTrustedDeviceStore> store = std::make_shared<InMemoryTrustedDeviceStore>();
    std::shared_ptr<PINAttemptLimiter> limiter = std::make_shared<PINAttemptLimiter>(5, 30);
    // Uses store and limiter in its initializer, so both must stay declared above it.
    std::shared_ptr<SyncServerSecurity> security =
        std::make_shared<SyncServerSecurity>(std::string(kFohPIN), std::string(kCompanionPIN), store, limiter);
    std::mutex mutex;
    TransportSnapshot snapshot;
    std::vector<TransportCommand> commands;
    std::vector<ShowEdit> edits;
    std::vector<std::int64_t> counts;
    // Last, so that it goes first, while its callbacks still find the fields above.
    std::unique_ptr<SyncServer> server;
};

} // namespace cadenzio::testing
