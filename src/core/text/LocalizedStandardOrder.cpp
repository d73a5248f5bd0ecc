/*
 * Orders two names with an ICU collator that the constructor sets up once and compare() only
 * reads, and falls back to byte order when no collator was stored or ICU reports an error.
 */
#include "core/text/LocalizedStandardOrder.hpp"

#include <string>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace cadenzio {

LocalizedStandardOrder::LocalizedStandardOrder(std::string_view languageID, DigitRuns digitRuns) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(languageID).c_str());
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) return;
    // Secondary strength tells accents apart but not letter case.
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, digitRuns == DigitRuns::byValue ? UCOL_ON : UCOL_OFF, status);
    // Stored only after every setting took effect, so compare() cannot meet a half-configured
    // collator.
    if (U_SUCCESS(status)) collator_ = std::move(collator);
}

// Defined here because the header only forward-declares icu::Collator, and unique_ptr needs the
// complete type to delete it.
LocalizedStandardOrder::~LocalizedStandardOrder() = default;

int LocalizedStandardOrder::compare(std::string_view a, std::string_view b) const {
    if (collator_) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                   icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status)) return result;
    }
    return a.compare(b);
}

} // namespace cadenzio
