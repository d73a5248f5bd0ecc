// What keys a packed file: per kind, 32 bytes of key material (the input of the
// key derivation), the key-derivation label and the label that authenticates
// the index. The labels belong to the format and never change.
//
// The key material ships inside every copy of the program, so a packed file is
// protected against damage and tampering by anybody without the program, not
// kept secret: anybody with the program can read it. An installation may use
// its own material through the settings "Cadenzio.showPackageKeyMaterial" and
// "Cadenzio.orvoPlaylistKeyMaterial" (each the Base64 text of 32 bytes); files
// made with other material open only where the same material is set.
#pragma once

#include "core/showfiles/ShowPackageKind.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace cadenzio {

class SettingsStore;

struct ShowPackageKeys {
    using Material = std::array<std::uint8_t, 32>;

    static constexpr std::string_view showMaterialSettingsKey = "Cadenzio.showPackageKeyMaterial";
    static constexpr std::string_view orvoPlaylistMaterialSettingsKey = "Cadenzio.orvoPlaylistKeyMaterial";

    Material show{};
    Material orvoPlaylist{};

    const Material& material(ShowPackageKind kind) const {
        return kind == ShowPackageKind::show ? show : orvoPlaylist;
    }

    /// The built-in material of both kinds, made once on first use.
    static const ShowPackageKeys& defaultKeys();
    /// The material the settings name; a kind whose setting is absent, or is not
    /// the Base64 text of exactly 32 bytes, keeps its built-in material.
    static ShowPackageKeys fromSettings(const SettingsStore& settings);

    /// Key-derivation label: 24 bytes for the show kind, 25 for the playlist kind.
    static std::string_view keyInfo(ShowPackageKind kind);
    /// Additional authenticated data of the index record, 11 bytes.
    static std::string_view indexAAD(ShowPackageKind kind);

    friend bool operator==(const ShowPackageKeys&, const ShowPackageKeys&) = default;
};

} // namespace cadenzio
