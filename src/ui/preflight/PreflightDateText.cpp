/*
 * Formats a date and time with ICU in one of two fixed locales, using ICU's default zone unless
 * one is named.
 */
#include "ui/preflight/PreflightDateText.hpp"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace cadenzio::PreflightDateText {

std::string format(Date date, AppLanguage language, std::string_view timeZoneID) {
    const double milliseconds = date.unixSeconds() * 1000;
    // An infinite or NaN time is turned away before it reaches ICU, and the caller gets an empty
    // text.
    if (!std::isfinite(milliseconds)) return {};
    // Languages other than Czech get the English formats.
    const icu::Locale locale(language == AppLanguage::czech ? "cs" : "en");
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
    if (!formatter) return {};
    if (!timeZoneID.empty()) {
        const auto id =
            icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneID.data(), static_cast<int32_t>(timeZoneID.size())));
        // The formatter takes ownership of the zone object, so it is not deleted here.
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone(id));
    }
    icu::UnicodeString text;
    formatter->format(milliseconds, text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace cadenzio::PreflightDateText
