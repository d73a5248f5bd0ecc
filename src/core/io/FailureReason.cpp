#include "core/io/FailureReason.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/localization/LocalizedError.hpp"

#include <cstring>
#include <locale.h>

namespace cadenzio {

LocalizedText systemErrorText(std::error_code code) {
    if (code.category() != std::generic_category() && code.category() != std::system_category())
        return LocalizedText::verbatim(code.message());
    // The English text whatever the process locale, looked up in the translation table.
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    const char* text = english ? ::strerror_l(code.value(), english) : nullptr;
    return text ? LocalizedText(text) : LocalizedText::verbatim(code.message());
}

LocalizedText failureReason(const std::exception& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        return failureReason(cause);
    } catch (...) {
    }
    if (const auto* file = dynamic_cast<const FileError*>(&error); file && file->code())
        return systemErrorText(file->code());
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) return systemErrorText(system->code());
    return messageOf(error);
}

LocalizedText fileFailureText(const std::filesystem::path& file, const std::exception& error) {
    return LocalizedText("“%@” – %@", file.filename().string(), failureReason(error));
}

} // namespace cadenzio
