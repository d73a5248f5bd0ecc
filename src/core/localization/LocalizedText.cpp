/*
 * Builds texts that can be shown again in another language and renders them on demand. A text is a
 * tree: lookups hold their arguments and joined texts hold their parts as further texts, and
 * rendering walks down it with the one language asked for. Nothing rendered is kept, so each call
 * reflects the language passed in.
 */
#include "core/localization/LocalizedText.hpp"

#include "core/localization/Localization.hpp"

#include <variant>

namespace cadenzio {

LocalizedText LocalizedText::verbatim(std::string text) {
    // A default-made text already has the kind `value`, so only the value needs setting.
    LocalizedText made;
    made.value_ = std::move(text);
    return made;
}

LocalizedText LocalizedText::joined(std::vector<LocalizedText> parts, std::string separator) {
    LocalizedText made;
    made.kind_ = Kind::joined;
    made.text_ = std::move(separator);
    made.parts_ = std::move(parts);
    return made;
}

std::string LocalizedText::text(AppLanguage language) const {
    switch (kind_) {
    case Kind::value: {
        // Strings are returned directly, so a percent sign in them is not read as a directive;
        // other values are formatted through "%@".
        if (const auto* text = std::get_if<std::string>(&value_)) return *text;
        const FormatArg value = std::visit([](const auto& v) { return FormatArg(v); }, value_);
        return formatArgs("%@", &value, 1);
    }
    case Kind::lookup: {
        const std::string_view translated = Loc::translatedView(text_, language);
        // As `L`: a text without arguments is not formatted.
        if (parts_.empty()) return std::string(translated);
        std::vector<FormatArg> arguments;
        arguments.reserve(parts_.size());
        for (const LocalizedText& part : parts_) {
            // A value keeps its type for its directive ("%ld", "%.1f").
            if (part.kind_ == Kind::value)
                arguments.push_back(std::visit([](const auto& v) { return FormatArg(v); }, part.value_));
            else
                arguments.emplace_back(part.text(language));
        }
        return formatArgs(translated, arguments.data(), arguments.size());
    }
    case Kind::joined: {
        std::string joined;
        // The separator goes before each part but the first, empty parts included: "a", "", "b"
        // with "-" gives "a--b".
        for (std::size_t i = 0; i < parts_.size(); ++i) joined += (i == 0 ? "" : text_) + parts_[i].text(language);
        return joined;
    }
    }
    return {};
}

std::string LocalizedText::text() const { return text(Loc::language()); }

} // namespace cadenzio
