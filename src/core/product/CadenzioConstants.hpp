// Product-wide constants read instead of repeating numbers and texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace cadenzio::CadenzioConstants {

/// File-name extension of a show folder.
inline constexpr std::string_view bundleExtension = "cadenzio";
/// File-name extension of a packed show file.
inline constexpr std::string_view packageExtension = "cadenziopkg";
/// File-name extension of a playlist file of the playlist edition.
inline constexpr std::string_view orvoPlaylistExtension = "cadenzioorvo";
/// Sample rate of a new show, in hertz.
inline constexpr double defaultSampleRate = 48000;
/// Bit depth of a new show.
inline constexpr int defaultBitDepth = 24;
/// DNS-SD service type of the show edition's sync server.
inline constexpr std::string_view bonjourServiceType = "_cadenzio._tcp";
/// DNS-SD service type of this edition's remote-control server.
inline constexpr std::string_view orvoBonjourServiceType = "_cadenzioorvo._tcp";
/// TCP port of the show edition's sync server; also the master port of new documents.
inline constexpr std::uint16_t syncPort = 9001;
/// TCP port of this edition's remote-control server.
inline constexpr std::uint16_t orvoSyncPort = 9002;
inline constexpr int maxTracksPerSong = 64;
inline constexpr int maxGroupsPerSong = 64;
/// Number of show-level output groups a show's group list is filled up to.
inline constexpr int defaultGroupCount = 16;
inline constexpr int maxPatchOutputChannels = 64;
/// Output channels the output patch offers while no output device is in use.
inline constexpr int offlinePatchChannelCount = 64;
inline constexpr std::uint32_t defaultAudioBufferFrames = 512;
/// The I/O buffer sizes offered for choice, in order.
inline constexpr std::array<std::uint32_t, 6> selectableAudioBufferFrames = {32, 64, 128, 256, 512, 1024};

} // namespace cadenzio::CadenzioConstants
