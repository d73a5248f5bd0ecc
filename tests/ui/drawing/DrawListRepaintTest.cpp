/*
 * Shows a draw list in a widget that repaints only where a new list differs from the one it holds,
 * and checks the picture after each step. The paint event draws whatever list is stored, so a
 * change that was never announced stays off the screen. One step leaves out the request on
 * purpose, to prove that the check notices stale pixels.
 */
#include "ui/drawing/qt/DrawListRepaint.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/support/RepaintSteps.hpp"

#include <QPainter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cadenzio {
namespace {

constexpr RgbaColor red{1, 0, 0, 1};
constexpr RgbaColor blue{0, 0, 1, 1};

/// Paints a draw list; a new list repaints only where it differs from the one shown.
class DrawListView final : public QWidget {
public:
    explicit DrawListView(DrawList list) : shown_(std::move(list)) { resize(200, 60); }

    void present(DrawList list) {
        // The comparison has to run before shown_ is replaced, because the old list is the only
        // record of the places that must be cleared.
        repaintChanges(*this, DrawListChanges::of(shown_, list, metrics_));
        shown_ = std::move(list);
    }
    /// Takes the list without asking for a repaint.
    void forget(DrawList list) { shown_ = std::move(list); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintDrawList(painter, shown_);
    }

private:
    QtTextMetrics metrics_;
    DrawList shown_;
};

TEST(DrawListRepaint, WhatChangedIsRepaintedAndAForgottenChangeStaysOnScreen) {
    const DrawFill box{{10.5, 10.25, 40, 20}, red, 4};
    const DrawText label{{70, 35}, "0:01", DrawFont{18, DrawFont::Weight::bold}, red};
    DrawListView view({box, label});

    const auto with = [](DrawFill fill, DrawText text) { return DrawList{fill, text}; };
    DrawFill moved = box;
    moved.rect.x = 20.75;
    DrawText longer = label;
    longer.text = "10:01";
    DrawFill blueBox = moved;
    blueBox.color = blue;
    const std::vector<test::RepaintStep> steps = {
        {"the box moves", [&] { view.present(with(moved, label)); }},
        {"the text grows", [&] { view.present(with(moved, longer)); }},
        {"the box turns blue unannounced", [&] { view.forget(with(blueBox, longer)); }},
        {"the text shrinks", [&] { view.present(with(blueBox, label)); }},
    };
    // The last step announces its change and still mismatches: the stored list already holds the
    // blue box, so only the text differs, and the box's red pixels are not painted over.
    EXPECT_THAT(test::repaintMismatches(view, Qt::white, "draw-list-repaint", steps),
                testing::ElementsAre(testing::StartsWith("the box turns blue unannounced: "),
                                     testing::StartsWith("the text shrinks: ")))
        << "the screen keeps the old box until it is repainted";
}

} // namespace
} // namespace cadenzio
