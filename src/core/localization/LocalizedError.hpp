// An error whose message is meant for the operator. It keeps the message as a
// LocalizedText, so that a text built around the error can be shown again in
// another language; `what()` is the message in the language current when the
// error was raised.
#pragma once

#include "core/localization/LocalizedText.hpp"

#include <exception>
#include <stdexcept>

namespace cadenzio {

class LocalizedError : public std::runtime_error {
public:
    explicit LocalizedError(LocalizedText message);

    const LocalizedText& message() const { return message_; }

private:
    LocalizedText message_;
};

/// The error's message: a LocalizedError's own, else `what()` as it stands.
LocalizedText messageOf(const std::exception& error);

} // namespace cadenzio
