/*
 * Formats a moment through an ICU time formatter made for each call, and gives an empty string
 * when ICU supplies no formatter.
 */
#include "ui/performance/TimeOfDayText.hpp"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace cadenzio {

std::string timeOfDayText(Date date, AppLanguage language, std::optional<std::string_view> timeZoneID) {
    const icu::Locale locale(std::string(language.id()).c_str());
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    if (!formatter) return {};
    if (timeZoneID) {
        const auto id = icu::UnicodeString::fromUTF8(
            icu::StringPiece(timeZoneID->data(), static_cast<std::int32_t>(timeZoneID->size())));
        // The formatter takes ownership of the zone. Without an ID it keeps ICU's default zone.
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone(id));
    }
    icu::UnicodeString text;
    // ICU dates count milliseconds since 1970, hence the factor.
    formatter->format(date.unixSeconds() * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace cadenzio
