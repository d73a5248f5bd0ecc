// Checks a view that repaints only where its picture changed. The view stands
// alone in a window of the offscreen platform and is driven through steps that
// change what it shows. After each step the window system repaints what the view
// asked for into the window's backing store, as it does on screen: the pixels
// there are the sum of every partial repaint so far, and the platform's window
// grab returns exactly them. They must equal a fresh render of the whole window.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio::test {

struct RepaintStep {
    /// Names the step in the result and in the renders.
    std::string name;
    std::function<void()> change;
};

/// Puts `view` (a widget without a parent, at its current size) into a window of
/// its own filled with `background`, shows it and runs the steps in order. After
/// the window is first shown and after every step, what the window shows is
/// compared with a fresh render of it. Returns one line for each of these whose
/// pixels differ ("issue clears: 513 pixels"); empty when all match.
///
/// Writes "<name>.png", the screen after every step one under another, and for a
/// step that differs "<name>-<step number>.png": the screen, the fresh render and
/// the differing pixels in magenta, one under another. The view leaves the window
/// hidden and without a parent again.
std::vector<std::string> repaintMismatches(QWidget& view, QColor background, const std::string& name,
                                           const std::vector<RepaintStep>& steps);

/// A new view made from the state the steps have reached, as its caller would make it.
using FreshView = std::function<std::unique_ptr<QWidget>()>;

/// As above, but the screen is compared with a render of a view made afresh after
/// each step, shown at the same size in a window of its own: the view must not
/// only repaint what it changed but also show what a new view of the same state
/// shows (a thumb left where a click put it while its value stayed is caught).
std::vector<std::string> repaintMismatches(QWidget& view, QColor background, const std::string& name,
                                           const std::vector<RepaintStep>& steps, const FreshView& freshView);

} // namespace cadenzio::test
