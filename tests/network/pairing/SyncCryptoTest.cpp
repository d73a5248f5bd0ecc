/*
 * Checks the random values, proofs and sealed secrets used in pairing. A proof ties a key to one
 * device name and one nonce, and a sealed secret opens only with the PIN and nonce it was sealed
 * with. The tests change one input at a time and expect a refusal, and one known answer pins the
 * proof's exact bytes.
 */
#include "network/pairing/SyncCrypto.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace cadenzio {
namespace {

TEST(SyncCrypto, PINsAreSixDigits) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string pin = SyncCrypto::makePIN();
        ASSERT_EQ(pin.size(), 6u) << pin;
        EXPECT_TRUE(std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; })) << pin;
        seen.insert(pin);
    }
    // Leaves room for chance repeats: 200 draws from a million PINs hold about 20,000 pairs, so
    // some 0.02 repeats are expected. Ten or more would point to a poor source.
    EXPECT_GT(seen.size(), 190u);
    EXPECT_EQ(SyncCrypto::makeNonce().size(), 32u);
    EXPECT_NE(SyncCrypto::makeDeviceSecret(), SyncCrypto::makeDeviceSecret());
    EXPECT_TRUE(SyncCrypto::randomBytes(0).empty());
}

TEST(SyncCrypto, ProofBindsKeyDeviceAndNonce) {
    // The leading zero matters: the PIN is used as text, not as a number.
    const Bytes pin = SyncCrypto::pinBytes("012345");
    const Bytes nonce = SyncCrypto::makeNonce();
    const std::string device = "Telefon Kateřiny";
    const Bytes proof = SyncCrypto::proof(pin, device, nonce);
    ASSERT_EQ(proof.size(), 32u);
    EXPECT_EQ(SyncCrypto::proof(pin, device, nonce), proof);
    EXPECT_TRUE(SyncCrypto::isValid(proof, pin, device, nonce));

    Bytes otherNonce = nonce;
    // Changes one bit in the last byte, which shows that the nonce counts to its very end.
    otherNonce[31] ^= 1;
    EXPECT_FALSE(SyncCrypto::isValid(proof, SyncCrypto::pinBytes("012346"), device, nonce));
    EXPECT_FALSE(SyncCrypto::isValid(proof, pin, device, otherNonce));
    EXPECT_FALSE(SyncCrypto::isValid(proof, pin, "Telefon Katerinы", nonce));
    Bytes altered = proof;
    altered[0] ^= 0x80;
    EXPECT_FALSE(SyncCrypto::isValid(altered, pin, device, nonce));
    // The length must match exactly. A proof without its last byte is refused, and so is one with
    // the right 32 bytes and a zero after them.
    EXPECT_FALSE(SyncCrypto::isValid(Bytes(proof.begin(), proof.end() - 1), pin, device, nonce));
    Bytes longer = proof;
    longer.push_back(0);
    EXPECT_FALSE(SyncCrypto::isValid(longer, pin, device, nonce));
    // An empty device ID still gives a proof (the session refuses it before).
    EXPECT_EQ(SyncCrypto::proof(pin, "", nonce).size(), 32u);
}

TEST(SyncCrypto, ProofIsHmacSha256OverContextDeviceAndNonce) {
    // Known answer, computed independently, so that a device built elsewhere can check its proofs.
    const Bytes proof = SyncCrypto::proof(SyncCrypto::pinBytes("123456"), "device", Bytes(32, 0x01));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (auto b : proof) {
        // High half first, so that the byte 0x14 becomes "1" and then "4".
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    EXPECT_EQ(hex, "14d3565bdbefecb5fc9255cbfd62083a3c058d46cce1516575a2bc8b66471ae0");
}

TEST(SyncCrypto, SealedSecretOpensOnlyWithTheSamePinAndNonce) {
    const Bytes secret = SyncCrypto::makeDeviceSecret();
    const Bytes nonce = SyncCrypto::makeNonce();
    const auto first = SyncCrypto::seal(secret, "000042", nonce);
    const auto second = SyncCrypto::seal(secret, "000042", nonce);
    ASSERT_TRUE(first && second);
    // 28 bytes more than the 32 byte secret. The first 12 of them are compared below, and 16 are
    // the tag.
    EXPECT_EQ(first->size(), 60u);
    // The same secret, PIN and nonce were sealed twice, yet the first 12 bytes differ, so they are
    // made anew for each sealing. Both results must still open.
    EXPECT_NE(Bytes(first->begin(), first->begin() + 12), Bytes(second->begin(), second->begin() + 12));
    EXPECT_EQ(SyncCrypto::open(*first, "000042", nonce), secret);
    EXPECT_EQ(SyncCrypto::open(*second, "000042", nonce), secret);

    Bytes otherNonce = nonce;
    otherNonce[0] ^= 1;
    Bytes altered = *first;
    // Lies beyond the first 12 bytes, so it is the sealed content that changes here.
    altered[30] ^= 1;
    EXPECT_FALSE(SyncCrypto::open(*first, "000043", nonce));
    EXPECT_FALSE(SyncCrypto::open(*first, "000042", otherNonce));
    EXPECT_FALSE(SyncCrypto::open(altered, "000042", nonce));
    // One byte short of the smallest possible size, 12 + 16 = 28, so this must be refused without
    // reading past the end.
    EXPECT_FALSE(SyncCrypto::open(Bytes(first->begin(), first->begin() + 27), "000042", nonce));
    // 28 bytes is an empty plaintext with its tag: it must still verify to open.
    EXPECT_FALSE(SyncCrypto::open(Bytes(first->begin(), first->begin() + 28), "000042", nonce));
}

} // namespace
} // namespace cadenzio
