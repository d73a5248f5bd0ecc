/*
 * Turns a moment into a localized time text through ICU. The public functions each build a
 * formatter for the one call and pass it to formatted(), which checks the range, sets the time
 * zone and converts the result to UTF-8. clockWithSeconds() first asks ICU for the locale's
 * pattern and cuts the day period out of it. A failure that ICU reports gives an empty optional.
 */
#include "core/text/TimeOfDayText.hpp"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace cadenzio::TimeOfDayText {
namespace {

/// ICU's calendar reaches about 5.8 million years either way from 1970 and pins
/// dates beyond; those are shown as no time at all.
constexpr double kCalendarLimitMilliseconds = 1.8e17;

// The pattern letters for AM/PM (a), the same with noon and midnight (b), and spans such as "in
// the morning" (B).
bool isDayPeriodField(char16_t c) { return c == u'a' || c == u'b' || c == u'B'; }

// Tests the Unicode category because locale patterns may join the marker with U+00A0 or U+202F,
// not just an ASCII space.
bool isSpace(char16_t c) { return u_charType(c) == U_SPACE_SEPARATOR; }

/// The pattern without its AM/PM field and the space that joins it to the time.
icu::UnicodeString withoutDayPeriod(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    bool droppedField = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        // Letters between apostrophes are literal text and must stay. A doubled apostrophe toggles
        // twice and leaves the state as it was.
        if (c == u'\'') quoted = !quoted;
        // For "hh:mm:ss a" the space already copied is taken back here, leaving "hh:mm:ss"; for "a
        // hh:mm:ss" the space comes later and is skipped below.
        if (!quoted && isDayPeriodField(c)) {
            while (out.length() > 0 && isSpace(out.charAt(out.length() - 1))) out.truncate(out.length() - 1);
            droppedField = true;
            continue;
        }
        if (droppedField && out.length() == 0 && isSpace(c)) continue; // the field led the pattern
        droppedField = false;
        out.append(c);
    }
    return out;
}

std::optional<std::string> formatted(icu::DateFormat& formatter, Date date,
                                     std::optional<std::string_view> timeZoneID = std::nullopt) {
    const double milliseconds = date.unixSeconds() * 1000;
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with infinities.
    if (!(std::fabs(milliseconds) <= kCalendarLimitMilliseconds)) return std::nullopt;
    if (timeZoneID) {
        const auto id = icu::UnicodeString::fromUTF8(
            icu::StringPiece(timeZoneID->data(), static_cast<int32_t>(timeZoneID->size())));
        // The formatter takes ownership of the zone. For an ID it does not know, ICU returns a
        // zone that behaves like GMT, not null.
        formatter.adoptTimeZone(icu::TimeZone::createTimeZone(id));
    } else {
        formatter.adoptTimeZone(icu::TimeZone::createDefault());
    }
    icu::UnicodeString text;
    icu::FieldPosition position;
    UErrorCode status = U_ZERO_ERROR;
    formatter.format(milliseconds, text, position, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::optional<std::string> shortTime(Date date, std::string_view localeID) {
    const icu::Locale locale(std::string(localeID).c_str());
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (!formatter) return std::nullopt;
    return formatted(*formatter, date);
}

std::optional<std::string> mediumTime(Date date, std::string_view localeID,
                                      std::optional<std::string_view> timeZoneID) {
    const icu::Locale locale(std::string(localeID).c_str());
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    if (!formatter) return std::nullopt;
    return formatted(*formatter, date, timeZoneID);
}

std::optional<std::string> clockWithSeconds(Date date) {
    const icu::Locale& locale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return std::nullopt;
    // "j" stands for the hour in the locale's preferred 12- or 24-hour cycle. The option makes ICU
    // keep the doubled letters' width, which gives 02 instead of 2.
    const icu::UnicodeString pattern = generator->getBestPattern(u"jjmmss", UDATPG_MATCH_ALL_FIELDS_LENGTH, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::SimpleDateFormat formatter(withoutDayPeriod(pattern), locale, status);
    if (U_FAILURE(status)) return std::nullopt;
    return formatted(formatter, date);
}

} // namespace cadenzio::TimeOfDayText
