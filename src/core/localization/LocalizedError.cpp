/*
 * Lets an operator message travel as an exception and be recovered by a runtime type check.
 */
#include "core/localization/LocalizedError.hpp"

namespace cadenzio {

// The base is initialised before the member, so the text is read before `message` is moved from.
LocalizedError::LocalizedError(LocalizedText message)
    : std::runtime_error(message.text()), message_(std::move(message)) {}

LocalizedText messageOf(const std::exception& error) {
    if (const auto* localized = dynamic_cast<const LocalizedError*>(&error)) return localized->message();
    return LocalizedText::verbatim(error.what());
}

} // namespace cadenzio
