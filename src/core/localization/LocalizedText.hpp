// A text for the operator kept so that it can be shown again in another
// language: its English key with its arguments (values, or such texts
// themselves), a text shown as it stands, or such texts joined. `L` gives a text
// once, in the language current then; a message that stays on screen keeps one
// of these instead, and shows it anew when the language changes.
#pragma once

#include "core/localization/AppLanguage.hpp"
#include "core/text/Format.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace cadenzio {

class LocalizedText {
public:
    /// The empty text.
    LocalizedText() = default;
    /// What `L(key, args…)` gives, in whichever language it is shown. An argument
    /// that is itself a LocalizedText is shown in the same language.
    template <class... Args>
    explicit LocalizedText(std::string_view key, Args&&... args) : kind_(Kind::lookup), text_(key) {
        parts_.reserve(sizeof...(Args));
        (parts_.push_back(argument(std::forward<Args>(args))), ...);
    }

    /// Shown as it stands in every language: a name, a text from outside.
    static LocalizedText verbatim(std::string text);
    /// The texts in order with the separator between them.
    static LocalizedText joined(std::vector<LocalizedText> parts, std::string separator);

    /// The text in the language.
    std::string text(AppLanguage language) const;
    /// The text in the current language.
    std::string text() const;

    bool operator==(const LocalizedText&) const = default;

private:
    enum class Kind { value, lookup, joined };

    static LocalizedText argument(LocalizedText text) { return text; }
    template <class T, std::enable_if_t<!std::is_same_v<std::remove_cvref_t<T>, LocalizedText>, int> = 0>
    static LocalizedText argument(T&& value) {
        LocalizedText made;
        made.value_ = FormatArg(std::forward<T>(value)).value();
        return made;
    }

    Kind kind_ = Kind::value;
    /// The key of a lookup; the separator of joined texts.
    std::string text_;
    FormatArg::Value value_ = std::string();
    /// The arguments of a lookup; the joined texts.
    std::vector<LocalizedText> parts_;
};

} // namespace cadenzio
