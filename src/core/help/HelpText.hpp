// One help text in both interface languages, English and Czech, side by side.
// The language is chosen only when the text is shown or searched.
#pragma once

#include "core/localization/AppLanguage.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace cadenzio {

struct HelpText {
    std::string en;
    std::string cs;

    HelpText(std::string english, std::string czech) : en(std::move(english)), cs(std::move(czech)) {}

    /// The Czech text for Czech, the English text for English, whatever the
    /// current interface language.
    const std::string& text(AppLanguage language) const { return language == AppLanguage::czech ? cs : en; }
    /// The text in the current interface language, read anew at each call so that
    /// a change of language shows the next time a view asks.
    const std::string& resolved() const;

    friend bool operator==(const HelpText&, const HelpText&) = default;
};

} // namespace cadenzio
