// An independent writer of packed files for the tests: it builds, byte by byte and
// one record at a time, the file that the format prescribes for given contents,
// taking only the random draws (salt, entry nonces, record nonces) from the file
// under test. A writer that seals on several threads must produce exactly this.
#pragma once

#include "core/crypto/AesGcm.hpp"
#include "core/crypto/Hkdf.hpp"
#include "core/showfiles/ShowPackageFormat.hpp"
#include "core/showfiles/ShowPackageKeys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::testing {

class ReferencePackage {
public:
    using Entry = ShowPackageFormat::Entry;
    static constexpr std::size_t chunk = 1048576;

    /// Draws are read from `actual`, the file under test.
    ReferencePackage(std::string actual, ShowPackageKind kind) : actual_(std::move(actual)), kind_(kind) {
        const auto& keys = ShowPackageKeys::defaultKeys();
        const std::string_view info = ShowPackageKeys::keyInfo(kind);
        const auto derived = hkdfSha256(keys.material(kind), bytes(actual_.substr(6, 16)),
                                        std::span(reinterpret_cast<const std::uint8_t*>(info.data()), info.size()), 32);
        std::copy(derived.begin(), derived.end(), key_.begin());
    }

    /// The 30-byte header: magic, version 2, the file's salt, the index offset.
    std::string header(std::uint64_t indexOffset) const {
        return std::string(showPackageMagic(kind_)) + '\x02' + actual_.substr(6, 16) + be(indexOffset, 8);
    }

    /// Appends to `out` the entry of a file at offset out.size(): the entry nonce, then one
    /// record per chunk of 1 MiB, the chunk number after the nonce in its additional data.
    Entry appendEntry(std::string& out, const std::string& path, const std::string& content,
                      std::int64_t modifiedMs) const {
        Entry entry{path, {}, out.size(), 16, content.size(), modifiedMs};
        const std::string nonce = draw(out.size(), 16);
        std::copy(nonce.begin(), nonce.end(), entry.nonce.begin());
        out += nonce;
        for (std::size_t at = 0, index = 0; at < content.size(); at += chunk, ++index) {
            const std::string record = sealedRecord(out.size(), content.substr(at, chunk), nonce + be(index, 8));
            entry.length += record.size();
            out += record;
        }
        return entry;
    }

    /// Appends to `out` the index record of the entries, in their order, at offset out.size().
    void appendIndex(std::string& out, const std::vector<Entry>& entries) const {
        std::string plaintext = be(entries.size(), 4);
        for (const Entry& entry : entries)
            plaintext += be(entry.path.size(), 4) + entry.path + std::string(entry.nonce.begin(), entry.nonce.end()) +
                         be(entry.offset, 8) + be(entry.length, 8) + be(entry.size, 8) +
                         be(static_cast<std::uint64_t>(entry.modifiedMs), 8);
        out += sealedRecord(out.size(), plaintext, std::string(ShowPackageKeys::indexAAD(kind_)));
    }

private:
    static std::span<const std::uint8_t> bytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    static std::string be(std::uint64_t value, int width) {
        std::string out(static_cast<std::size_t>(width), '\0');
        for (int i = width - 1; i >= 0; --i, value >>= 8) out[static_cast<std::size_t>(i)] = static_cast<char>(value);
        return out;
    }
    std::string draw(std::size_t at, std::size_t count) const {
        if (at + count > actual_.size()) {
            ADD_FAILURE() << "the file under test ends at " << actual_.size() << ", before " << at + count;
            return std::string(count, '\0');
        }
        return actual_.substr(at, count);
    }
    /// The length field, then the box sealed under the nonce the file under test drew there.
    std::string sealedRecord(std::size_t at, const std::string& plaintext, const std::string& aad) const {
        const std::string nonce = draw(at + 4, AesGcm::nonceSize);
        std::string box(plaintext.size() + AesGcm::overhead, '\0');
        AesGcm cipher(key_);
        cipher.seal(std::span<const std::uint8_t, AesGcm::nonceSize>(bytes(nonce).data(), AesGcm::nonceSize),
                    bytes(plaintext), bytes(aad), std::span(reinterpret_cast<std::uint8_t*>(box.data()), box.size()));
        return be(box.size(), 4) + box;
    }

    std::string actual_;
    ShowPackageKind kind_;
    AesGcm::Key key_{};
};

/// Where two byte strings first differ, for a short failure message.
inline ::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at byte " << (at.first - actual.begin());
}

} // namespace cadenzio::testing
