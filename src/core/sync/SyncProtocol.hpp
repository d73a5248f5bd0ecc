// The protocol version numbers of the sync connection. A server accepts only a
// hello that carries exactly its own version.
#pragma once

namespace cadenzio::SyncProtocol {

/// Version spoken by the show edition.
inline constexpr int version = 21;
/// Version spoken by this edition's remote-control server.
inline constexpr int orvoVersion = 19;

} // namespace cadenzio::SyncProtocol
