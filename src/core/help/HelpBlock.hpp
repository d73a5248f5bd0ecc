// The content of help topics: one block of a topic (a paragraph, numbered steps,
// a tip or warning callout, a drawn figure, a table of symbols or of keys, or a
// screenshot with its caption), and the rows of the two tables. Texts carry the
// help mark-up (bold, inline symbols, code).
#pragma once

#include "core/foundation/VariantTraits.hpp"
#include "core/help/HelpFigure.hpp"
#include "core/help/HelpText.hpp"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace cadenzio {

/// One row of a symbol table: the symbol's name, the control's short name and
/// what it does.
struct HelpIcon {
    std::string symbol;
    HelpText label;
    HelpText detail;

    friend bool operator==(const HelpIcon&, const HelpIcon&) = default;
};

/// One row of a key table: the keys as shown to the user (never translated) and
/// what they do.
struct HelpKey {
    std::string keys;
    HelpText detail;

    friend bool operator==(const HelpKey&, const HelpKey&) = default;
};

class HelpBlock {
public:
    /// A paragraph of running text.
    struct Paragraph {
        HelpText text;
        friend bool operator==(const Paragraph&, const Paragraph&) = default;
    };
    /// Numbered steps, in order.
    struct Steps {
        std::vector<HelpText> steps;
        friend bool operator==(const Steps&, const Steps&) = default;
    };
    /// A tip, shown as a callout.
    struct Tip {
        HelpText text;
        friend bool operator==(const Tip&, const Tip&) = default;
    };
    /// An important note, shown as a callout.
    struct Warning {
        HelpText text;
        friend bool operator==(const Warning&, const Warning&) = default;
    };
    /// A drawn figure.
    struct Figure {
        HelpFigure figure;
        friend bool operator==(const Figure&, const Figure&) = default;
    };
    /// A table of symbols with label and explanation.
    struct Icons {
        std::vector<HelpIcon> rows;
        friend bool operator==(const Icons&, const Icons&) = default;
    };
    /// A table of keys with explanation.
    struct Keys {
        std::vector<HelpKey> rows;
        friend bool operator==(const Keys&, const Keys&) = default;
    };
    /// A screenshot image with a caption; the name selects the image file.
    struct Screenshot {
        std::string name;
        HelpText caption;
        friend bool operator==(const Screenshot&, const Screenshot&) = default;
    };

    using Case = std::variant<Paragraph, Steps, Tip, Warning, Figure, Icons, Keys, Screenshot>;

    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> HelpBlock(C&& value) : case_(std::forward<C>(value)) {}

    static HelpBlock paragraph(HelpText text) { return Paragraph{std::move(text)}; }
    static HelpBlock steps(std::vector<HelpText> steps) { return Steps{std::move(steps)}; }
    static HelpBlock tip(HelpText text) { return Tip{std::move(text)}; }
    static HelpBlock warning(HelpText text) { return Warning{std::move(text)}; }
    static HelpBlock figure(HelpFigure figure) { return Figure{figure}; }
    static HelpBlock icons(std::vector<HelpIcon> rows) { return Icons{std::move(rows)}; }
    static HelpBlock keys(std::vector<HelpKey> rows) { return Keys{std::move(rows)}; }
    static HelpBlock screenshot(std::string name, HelpText caption) {
        return Screenshot{std::move(name), std::move(caption)};
    }

    const Case& value() const { return case_; }
    /// The case's payload, or null when the block is of another case.
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }

    /// The texts a reader reads in the block, in order: the text of a paragraph,
    /// tip or warning; every step; the label and then the explanation of every
    /// symbol row (not the symbol's name); the explanation of every key row (not
    /// the keys); a screenshot's caption (not its name); nothing for a figure.
    std::vector<HelpText> readableTexts() const;

    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;

private:
    Case case_;
};

} // namespace cadenzio
