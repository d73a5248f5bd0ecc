/*
 * Collects the readable texts of a help block by visiting its variant with one overload for each
 * case.
 */
#include "core/help/HelpBlock.hpp"

namespace cadenzio {

std::vector<HelpText> HelpBlock::readableTexts() const {
    // There is no catch-all overload, so a case added to the variant does not compile until it is
    // decided here what a reader reads in it.
    struct Reader {
        std::vector<HelpText> operator()(const Paragraph& block) const { return {block.text}; }
        std::vector<HelpText> operator()(const Steps& block) const { return block.steps; }
        std::vector<HelpText> operator()(const Tip& block) const { return {block.text}; }
        std::vector<HelpText> operator()(const Warning& block) const { return {block.text}; }
        std::vector<HelpText> operator()(const Figure&) const { return {}; }
        std::vector<HelpText> operator()(const Icons& block) const {
            std::vector<HelpText> texts;
            // Each row adds two texts, so three rows give six, with a label always directly before
            // its own explanation.
            for (const HelpIcon& row : block.rows) {
                texts.push_back(row.label);
                texts.push_back(row.detail);
            }
            return texts;
        }
        std::vector<HelpText> operator()(const Keys& block) const {
            std::vector<HelpText> texts;
            for (const HelpKey& row : block.rows) texts.push_back(row.detail);
            return texts;
        }
        std::vector<HelpText> operator()(const Screenshot& block) const { return {block.caption}; }
    };
    return std::visit(Reader{}, case_);
}

} // namespace cadenzio
