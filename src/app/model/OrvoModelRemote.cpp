// The phone remote: the server that paired phones reach, the document published
// to it, and the commands of the phones, which run on the main thread through
// the same operations as the window's.
#include "app/model/OrvoModel.hpp"

#include "app/model/OrvoSettingsKeys.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/localization/LocalizedError.hpp"
#include "core/sync/SyncProtocol.hpp"
#include "network/identity/SyncIdentity.hpp"
#include "network/pairing/SyncCrypto.hpp"

#include <algorithm>
#include <type_traits>

namespace cadenzio {

namespace {

/// The document goes to the server at most this often, always the latest one.
constexpr double kDocumentPublishSeconds = 0.1;

} // namespace

SyncServer& OrvoModel::syncServer() {
    if (!syncServer_) {
        syncServer_ = std::make_unique<SyncServer>(ports_.remotePort, syncSecurity_, ports_.advertisesRemote,
                                                   SyncProtocol::orvoVersion);
        installRemoteCallbacks(*syncServer_);
    }
    return *syncServer_;
}

void OrvoModel::installRemoteCallbacks(SyncServer& server) {
    // Installed once, when the server is made: the server reads its callbacks on
    // its own queue, so they are never replaced while it may run. The two that
    // touch the model only hop to the main queue; the server goes before the
    // queue and the model, so nothing it posts outlives them.
    server.onCommand = [this](const TransportCommand& command) {
        mainQueue_.post([this, command] { handleRemote(command); });
    };
    server.onEdit = nullptr;
    server.snapshotProvider = [&engine = engine_] {
        TransportSnapshot snapshot = engine.snapshot();
        snapshot.stopAfterItemID = engine.stopsAfterItemID();
        return snapshot;
    };
    server.onClientCountChanged = [this](std::int64_t count) {
        mainQueue_.post([this, count] { publish(remoteClientCount_, count, Property::remoteClientCount); });
    };
    // Asked again on the main thread: a new PIN made meanwhile pairs.
    server.onPairingStopped = [this] {
        mainQueue_.post([this] {
            publish(remotePairingStopped_, syncSecurity_->isPairingStopped(remotePIN_), Property::remotePairingStopped);
        });
    };
}

void OrvoModel::configureRemote() {
    SyncServer& server = syncServer();
    if (!remoteEnabled_) {
        publishesDocument_ = false;
        server.stop();
        return;
    }
    const std::string name = SyncIdentity::bonjourServiceName();
    syncSecurity_->setServerName(name);
    syncSecurity_->setPlayerPIN(remotePIN_);
    try {
        server.start(name, std::string(CadenzioConstants::orvoBonjourServiceType));
    } catch (const std::exception& error) {
        setStatus(LocalizedText("The phone connection could not start: %@", messageOf(error)));
    }
    server.publish(document_);
    publishesDocument_ = true;
}

void OrvoModel::scheduleDocumentPublish() {
    if (!publishesDocument_ || !syncServer_ || documentPublishScheduled_) return;
    if (!ports_.scheduler) {
        syncServer_->publish(document_);
        return;
    }
    documentPublishScheduled_ = true;
    ports_.scheduler->after(kDocumentPublishSeconds, whileAlive([this] {
                                documentPublishScheduled_ = false;
                                if (publishesDocument_ && syncServer_) syncServer_->publish(document_);
                            }));
}

void OrvoModel::makeNewRemotePIN() {
    std::string pin = SyncCrypto::makePIN();
    store([&](SettingsStore& settings) { settings.setString(OrvoSettingsKeys::remotePIN, pin); });
    syncSecurity_->setPlayerPIN(pin);
    publish(remotePIN_, std::move(pin), Property::remotePIN);
    publish(remotePairingStopped_, syncSecurity_->isPairingStopped(remotePIN_), Property::remotePairingStopped);
}

void OrvoModel::handleRemote(const TransportCommand& command) {
    using C = TransportCommand;
    // The phone's edits wait for a save under way; its transport does not.
    if (isSaving_ && (std::holds_alternative<C::SetItemsSkipped>(command.value()) ||
                      std::holds_alternative<C::MovePlaylistItem>(command.value()))) {
        // Meant for the playlist open now: another one made the open one meanwhile takes nothing of it.
        afterSaving([this, command, meantFor = switches_.playlistsOpened()] {
            if (switches_.playlistsOpened() == meantFor) handleRemote(command);
        });
        return;
    }
    // Phones are shown the engine's own state, which can be a heartbeat ahead of
    // ours: the command is judged by the state its sender saw.
    adoptEngineSnapshot();
    const Playlist* list = playlist();
    auto inPlaylist = [&](std::int64_t index) {
        return list && index >= 0 && index < static_cast<std::int64_t>(list->items.size());
    };
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, C::SeekSamplePosition>) {
                const Song* current = currentSong();
                const double rate = snapshot_.sampleRate;
                if (!current || pendingCurrentIndex_ || !(rate > 0)) return;
                const OrvoLibrary::SecondsRange range = OrvoLibrary::remoteSeekRange(*current);
                const double seconds =
                    clampedTo(static_cast<double>(value.samplePosition) / rate, range.lower, range.upper);
                engine_.submit(C::SeekSamplePosition{saturatedInt64(seconds * rate)});
            } else if constexpr (std::is_same_v<T, C::LoadPlaylistIndex>) {
                if (inPlaylist(value.index)) requestJump(value.index, false);
            } else if constexpr (std::is_same_v<T, C::CueIndex>) {
                if (inPlaylist(value.index)) requestJump(value.index, true);
            } else if constexpr (std::is_same_v<T, C::SetNextSong>) {
                requestNextSong(value.index);
            } else if constexpr (std::is_same_v<T, C::SetItemsSkipped>) {
                for (const Uuid& id : value.itemIDs) {
                    const Playlist* current = playlist();
                    if (!current) return;
                    const auto found = std::find_if(current->items.begin(), current->items.end(),
                                                    [&](const PlaylistItem& item) { return item.id == id; });
                    if (found != current->items.end() && found->isSkipped != value.skipped)
                        toggleSkipped(found - current->items.begin());
                }
            } else if constexpr (std::is_same_v<T, C::FadeOut>) {
                fadeOut();
            } else if constexpr (std::is_same_v<T, C::MovePlaylistItem>) {
                if (value.from != snapshot_.playlistIndex) moveItem(value.from, value.to);
            } else if constexpr (std::is_same_v<T, C::SetStopAfterItem>) {
                setStopAfter(value.itemID);
            } else if constexpr (std::is_same_v<T, C::Play>) {
                if (!isPlaying()) togglePlayPause();
            } else if constexpr (std::is_same_v<T, C::Pause>) {
                if (isPlaying()) engine_.submit(C::Pause{});
            } else if constexpr (std::is_same_v<T, C::Stop>) {
                engine_.submit(C::Stop{});
            } else if constexpr (std::is_same_v<T, C::CueNext>) {
                engine_.submit(C::CueNext{});
            }
            // Every other command (volume, mix, routing, automation, mode, loop,
            // playlist choice, click, panic) is not the phone's to give.
        },
        command.value());
}

} // namespace cadenzio
