// Puts ICU's default time zone and locale to known values for the length of a test
// and back afterwards, so that clock texts do not depend on the machine.
#pragma once

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace cadenzio::test {

class IcuZoneAndLocale {
public:
    IcuZoneAndLocale(const char* zone, const char* locale)
        : savedZone_(icu::TimeZone::createDefault()), savedLocale_(icu::Locale::getDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
    }
    ~IcuZoneAndLocale() {
        icu::TimeZone::adoptDefault(savedZone_.release());
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
    }
    IcuZoneAndLocale(const IcuZoneAndLocale&) = delete;
    IcuZoneAndLocale& operator=(const IcuZoneAndLocale&) = delete;

private:
    std::unique_ptr<icu::TimeZone> savedZone_;
    icu::Locale savedLocale_;
};

} // namespace cadenzio::test
