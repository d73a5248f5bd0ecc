// The order in which file managers list file names: letters compared without
// regard to case, runs of digits by their numeric value ("Track 2" before
// "Track 10"), accents and the alphabet by the rules of one language. Without
// the numeric runs it is the plain localized case-insensitive order of titles.
#pragma once

#include <memory>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace cadenzio {

class LocalizedStandardOrder {
public:
    enum class DigitRuns {
        byValue, ///< "Track 2" before "Track 10"
        asText,  ///< "Track 10" before "Track 2"
    };

    /// `languageID` is a language code such as "en" or "cs".
    explicit LocalizedStandardOrder(std::string_view languageID, DigitRuns digitRuns = DigitRuns::byValue);
    ~LocalizedStandardOrder();
    LocalizedStandardOrder(const LocalizedStandardOrder&) = delete;
    LocalizedStandardOrder& operator=(const LocalizedStandardOrder&) = delete;

    /// Negative, zero or positive as `a` goes before, together with or after `b`.
    int compare(std::string_view a, std::string_view b) const;
    /// True when `a` goes before `b`.
    bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

private:
    /// Absent only when the collation data cannot be loaded; names are then
    /// compared byte by byte.
    std::unique_ptr<icu::Collator> collator_;
};

} // namespace cadenzio
