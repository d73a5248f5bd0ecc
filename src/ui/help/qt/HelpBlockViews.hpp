// The widgets of the blocks of a help page, one per block, in the interface
// language of the moment: a paragraph, numbered steps, a tip or warning callout,
// a drawn figure, a table of symbols, a table of keys or a screenshot.
#pragma once

#include "core/help/HelpBlock.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <filesystem>
#include <vector>

class QWidget;

namespace cadenzio {

struct HelpBlockViews {
    /// The widget of one block; screenshots are looked up in the folders.
    static QWidget* make(const HelpBlock& block, const DesignTokens& tokens,
                         const std::vector<std::filesystem::path>& screenshotFolders, QWidget* parent);
};

} // namespace cadenzio
