// A failure of the update layer, or a delegate's refusal of a step: a domain and
// a code that callers can tell apart, and the user-facing text in the language
// that was current when it was raised.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cadenzio {

class UpdateError : public std::runtime_error {
public:
    /// The domain of the layer's own failures.
    static constexpr std::string_view layerDomain = "Cadenzio.Updates";

    /// The layer's own failures.
    enum class Code {
        /// The feed address or the public key cannot be used.
        badConfiguration = 1,
        /// The feed could not be fetched.
        feedUnavailable,
        /// The feed is not XML, not a feed of versions, too large, or lists a damaged entry.
        feedInvalid,
        /// The archive could not be fetched.
        downloadFailed,
        /// The archive's length differs from the feed's.
        lengthMismatch,
        /// The archive's signature does not verify with the public key.
        signatureMismatch,
        /// The offered version is not newer than the installed one.
        notNewer,
        /// Unpacking or switching to the new tree failed.
        installFailed,
    };

    UpdateError(std::string domain, int code, const std::string& message)
        : std::runtime_error(message), domain_(std::move(domain)), code_(code) {}
    UpdateError(Code code, const std::string& message)
        : UpdateError(std::string(layerDomain), static_cast<int>(code), message) {}

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    /// The layer's own failure of this code.
    bool is(Code code) const { return domain_ == layerDomain && code_ == static_cast<int>(code); }

    bool operator==(const UpdateError& other) const {
        return domain_ == other.domain_ && code_ == other.code_ && std::string_view(what()) == other.what();
    }

private:
    std::string domain_;
    int code_;
};

} // namespace cadenzio
