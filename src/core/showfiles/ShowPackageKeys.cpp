/*
 * Supplies the key material and the fixed labels that keep the two kinds of packed file apart. The
 * built-in material is combined from two constants per kind on first use and then shared
 * read-only; an installation's settings are laid over a copy of it, one kind at a time. A setting
 * that cannot be used is passed over without an error.
 */
#include "core/showfiles/ShowPackageKeys.hpp"

#include "core/settings/SettingsStore.hpp"
#include "core/text/Base64.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

constexpr std::string_view kShowKeyInfo = "cadenzio-show-package-v2";
constexpr std::string_view kPlaylistKeyInfo = "cadenzio-orvo-playlist-v2";
constexpr std::string_view kShowIndexAAD = "qvpkg-index";
constexpr std::string_view kPlaylistIndexAAD = "qvopl-index";
// Only a change of length is caught here. A label edited to the same length would still compile,
// yet derive another key and leave existing files unreadable.
static_assert(kShowKeyInfo.size() == 24 && kPlaylistKeyInfo.size() == 25);
static_assert(kShowIndexAAD.size() == 11 && kPlaylistIndexAAD.size() == 11);

// Each kind's built-in material pairs a table with a text, byte by byte, by exclusive or.
constexpr std::array<std::uint8_t, 32> kShowTable = {
    0xE1, 0xCE, 0x91, 0xF2, 0x4A, 0x69, 0xB2, 0x9F, 0xC8, 0x90, 0x4C, 0x3D, 0xE6, 0x56, 0x5B, 0x91,
    0x19, 0xDC, 0x95, 0x0F, 0xB4, 0x35, 0x07, 0x13, 0xC0, 0x22, 0x7A, 0xA4, 0xEF, 0x39, 0xF2, 0x57};
constexpr std::string_view kShowText = "Cadenzio packed show, format two";
constexpr std::array<std::uint8_t, 32> kPlaylistTable = {
    0x9D, 0x2D, 0x9F, 0x7D, 0x69, 0xF6, 0x49, 0xAF, 0x84, 0x48, 0x2B, 0x29, 0xE2, 0x3F, 0x8D, 0x72,
    0x04, 0x2D, 0xC7, 0xB6, 0x73, 0xA0, 0x08, 0x15, 0x36, 0x74, 0x05, 0xD6, 0x34, 0x2F, 0x48, 0xAC};
constexpr std::string_view kPlaylistText = "Cadenzio Orvo playlist, format 2";
// The combining loop indexes the text up to byte 31 without a bounds check, so a shorter text must
// not compile.
static_assert(kShowText.size() == 32 && kPlaylistText.size() == 32);

ShowPackageKeys::Material combine(const std::array<std::uint8_t, 32>& table, std::string_view text) {
    ShowPackageKeys::Material material{};
    for (std::size_t i = 0; i < material.size(); ++i)
        material[i] = static_cast<std::uint8_t>(table[i] ^ static_cast<std::uint8_t>(text[i]));
    return material;
}

void readSetting(const SettingsStore& settings, std::string_view key, ShowPackageKeys::Material& material) {
    const auto text = settings.string(key);
    if (!text) return;
    const auto bytes = Base64::decode(*text);
    // The size is compared before the copy because the target is a fixed array: 33 decoded bytes
    // would run past its end. The material is replaced whole or not at all.
    if (bytes && bytes->size() == material.size()) std::copy(bytes->begin(), bytes->end(), material.begin());
}

} // namespace

const ShowPackageKeys& ShowPackageKeys::defaultKeys() {
    // Both members have the same type, so the order, show before playlist, is not checked by the
    // compiler.
    static const ShowPackageKeys keys{combine(kShowTable, kShowText), combine(kPlaylistTable, kPlaylistText)};
    return keys;
}

ShowPackageKeys ShowPackageKeys::fromSettings(const SettingsStore& settings) {
    ShowPackageKeys keys = defaultKeys();
    readSetting(settings, showMaterialSettingsKey, keys.show);
    readSetting(settings, orvoPlaylistMaterialSettingsKey, keys.orvoPlaylist);
    return keys;
}

// Any kind other than show gets the playlist label, so a new kind needs its own branch here.
std::string_view ShowPackageKeys::keyInfo(ShowPackageKind kind) {
    return kind == ShowPackageKind::show ? kShowKeyInfo : kPlaylistKeyInfo;
}

std::string_view ShowPackageKeys::indexAAD(ShowPackageKind kind) {
    return kind == ShowPackageKind::show ? kShowIndexAAD : kPlaylistIndexAAD;
}

} // namespace cadenzio
