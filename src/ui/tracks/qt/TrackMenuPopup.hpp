// Turns the entries of a track control's menu into a Qt pop-up menu: items with
// their check marks, shortcuts and greyed-out states, dividers, section headers
// and hint lines (both greyed out, as they cannot be chosen). Choosing an item
// calls its action at once.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/tracks/TrackMenuEntry.hpp"

#include <vector>

class QMenu;
class QPoint;
class QWidget;

namespace cadenzio {

/// A new menu of the entries, a child of `parent`, coloured by the tokens.
QMenu* makeTrackMenu(const std::vector<TrackMenuEntry>& entries, const DesignTokens& tokens, QWidget* parent);

/// Makes the menu, shows it at the global position and deletes it once it closes.
QMenu* popUpTrackMenu(const std::vector<TrackMenuEntry>& entries, const DesignTokens& tokens, QWidget* parent,
                      const QPoint& globalPosition);

} // namespace cadenzio
