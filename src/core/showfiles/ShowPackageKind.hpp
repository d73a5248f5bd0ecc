// The two kinds of packed file: the packed show file (".cadenziopkg") and the
// playlist file (".cadenzioorvo"). They share one layout and differ in their
// magic, key material and labels, so that a file of one kind never reads as the other.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace cadenzio {

enum class ShowPackageKind : std::uint8_t { show, orvoPlaylist };

/// Every kind, in the order every search over the kinds follows.
inline constexpr std::array<ShowPackageKind, 2> allShowPackageKinds = {ShowPackageKind::show,
                                                                       ShowPackageKind::orvoPlaylist};

/// The five bytes a file of the kind begins with: "QVPKG" or "QVOPL".
constexpr std::string_view showPackageMagic(ShowPackageKind kind) {
    return kind == ShowPackageKind::show ? "QVPKG" : "QVOPL";
}

} // namespace cadenzio
