// An Ed25519 key pair made for one test: it signs the test's release archives,
// and its public half is what the test's build settings carry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace cadenzio::testing {

class TestSigningKey {
public:
    TestSigningKey();

    /// Base64 of the 32-byte public key.
    std::string publicKeyBase64() const;
    /// The 64-byte signature of the bytes.
    std::vector<std::uint8_t> sign(std::string_view bytes) const;
    std::string signBase64(std::string_view bytes) const;

private:
    std::shared_ptr<EVP_PKEY> key_;
};

} // namespace cadenzio::testing
