/*
 * Checks the chip that shows a slot's spare time, from the colour of each level up to the live
 * widget. The layout tests pass a status straight to SlotChipLayout::make and read the drawing
 * items by position: capsule, symbol, text. The render test paints the view into an enlarged image
 * and looks for the same items there by colour. The last test changes a status that the widget's
 * own timer polls. The language set through Loc outlives a test, so the fixture puts English back
 * after each one.
 */
#include "ui/stage/qt/SlotChipView.hpp"
#include "core/localization/Localization.hpp"
#include "core/stage/SlotFormat.hpp"
#include "support/IcuZoneAndLocale.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/stage/SlotFormatColor.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// 2024-06-11 in Prague: 20:15 and 21:00.
const Date kLatestStart{739822500};
// 2700 seconds, that is 45 minutes, after kLatestStart.
const Date kSlotEnd{739825200};

TEST(SlotFormatColor, LevelsTakeTheMeterColoursAndDanger) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        EXPECT_EQ(SlotFormat::color(SlotStatus::Level::comfortable, tokens), tokens.meterGreen());
        EXPECT_EQ(SlotFormat::color(SlotStatus::Level::tight, tokens), tokens.meterYellow());
        EXPECT_EQ(SlotFormat::color(SlotStatus::Level::over, tokens), tokens.danger());
    }
}

class SlotChipTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a test that switched to Czech cannot change the texts
    // the next one expects.
    void TearDown() override { Loc::setLanguageForTesting(AppLanguage::english); }

    // The text comes third, after the capsule and the symbol. std::get throws when the item is of
    // another kind, so a changed order fails the test. The reference points into `chip`, which
    // must outlive it.
    static const DrawText& textOf(const SlotChipLayout& chip) { return std::get<DrawText>(chip.items.at(2)); }

    // The expected clock times hold only in this zone: kSlotEnd reads 9:00 PM in English and 21:00
    // in Czech.
    test::IcuZoneAndLocale zone{"Europe/Prague", "en_US"};
    QtTextMetrics metrics;
};

TEST_F(SlotChipTest, ShowsTheSignedSpareTimeInTheLevelColour) {
    const DesignTokens tokens(AppTheme::dark);
    const struct {
        double slack;
        const char* text;
        RgbaColor color;
    } cases[] = {
        {60, "+1:00", tokens.meterGreen()},   {59.9, "+0:59", tokens.meterYellow()},
        {0, "+0:00", tokens.meterYellow()},   {-59.9, "\u22120:59", tokens.meterYellow()},
        {-60, "\u22121:00", tokens.danger()}, {2700, "+45:00", tokens.meterGreen()},
    };
    for (const auto& c : cases) {
        const SlotChipLayout chip = SlotChipLayout::make(SlotStatus{c.slack, {}, {}}, tokens, metrics);
        EXPECT_EQ(textOf(chip).text, c.text);
        EXPECT_EQ(textOf(chip).color, c.color) << c.slack;
        EXPECT_EQ(std::get<DrawSymbol>(chip.items.at(1)).color, c.color) << c.slack;
        const DrawFill capsule = std::get<DrawFill>(chip.items.at(0));
        EXPECT_EQ(capsule.color, c.color.withOpacity(0.16)) << c.slack;
        // A radius of half the height makes both ends full half circles.
        EXPECT_EQ(capsule.cornerRadius, chip.size.height / 2);
        EXPECT_EQ(capsule.rect.size(), chip.size);
    }
    // Without a status there is nothing to draw and no space to take, so textOf must not be used
    // on such a layout.
    EXPECT_EQ(SlotChipLayout::make(std::nullopt, tokens, metrics).size, (DrawSize{0, 0}));
    EXPECT_TRUE(SlotChipLayout::make(std::nullopt, tokens, metrics).items.empty());
}

TEST_F(SlotChipTest, ToolTipIsTheHeadlineAndTheDetailWhenThereIsOne) {
    const DesignTokens tokens;
    // With neither a slot end nor a latest start the tooltip is the headline alone, without a line
    // break after it.
    EXPECT_EQ(SlotChipLayout::make(SlotStatus{2700, {}, {}}, tokens, metrics).toolTip, "Spare +45:00");
    EXPECT_EQ(SlotChipLayout::make(SlotStatus{-70, kSlotEnd, {}}, tokens, metrics).toolTip,
              "Over \u22121:10 \u2013 skip something\nSlot ends at 9:00\u202FPM");
    Loc::setLanguageForTesting(AppLanguage::czech);
    // The latest start is known but the slot end is not, so a dash stands in the end's place.
    EXPECT_EQ(SlotChipLayout::make(SlotStatus{20, {}, kLatestStart}, tokens, metrics).toolTip,
              "T\u011Bsn\u011B +0:20\nNejpozd\u011Bji za\u010D\u00EDt 20:15 \u00B7 slot kon\u010D\u00ED \u2014");
    EXPECT_EQ(SlotChipLayout::make(SlotStatus{20, kSlotEnd, kLatestStart}, tokens, metrics).toolTip,
              "T\u011Bsn\u011B +0:20\nNejpozd\u011Bji za\u010D\u00EDt 20:15 \u00B7 slot kon\u010D\u00ED 21:00");
}

TEST_F(SlotChipTest, RendersACapsuleWithTheSymbolAndTheTimeInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        const DesignTokens tokens(theme);
        // One value for each level: 2700 is comfortable, 20 is tight and -75 is over.
        for (const double slack : {2700.0, 20.0, -75.0}) {
            SlotChipView chip([slack] { return SlotStatus{slack, {}, {}}; });
            chip.setTokens(tokens);
            // Four times the size, to be looked at.
            QImage image(chip.sizeHint() * 4, QImage::Format_ARGB32_Premultiplied);
            // The chip goes on painting in its own units while pixelColor counts image pixels, so
            // every layout coordinate below is multiplied by 4.
            image.setDevicePixelRatio(4);
            image.fill(toQColor(tokens.surface()));
            // DrawChildren alone leaves out the window background, so the surface colour filled in
            // above stays visible through the translucent capsule.
            chip.render(&image, {}, {}, QWidget::DrawChildren);
            test::saveRender(image, "slot-chip-" + std::string(rawValue(theme)) + "-" +
                                        (slack > 0 ? (slack > 60 ? "spare" : "tight") : "over"));

            const RgbaColor color = SlotFormat::color(SlotStatus{slack, {}, {}}.level(), tokens);
            // The probe below reads x = 16, which is 4 units from the left, and y = height * 2,
            // which is half the height in units.
            const SlotChipLayout& layout = chip.chip();
            // Inside the capsule's left end, before the symbol.
            EXPECT_TRUE(test::colorsClose(image.pixelColor(4 * 4, static_cast<int>(layout.size.height * 2)),
                                          test::blended(color.withOpacity(0.16), tokens.surface())));
            const DrawText& text = textOf(layout);
            // The band covers the text's width and the 8 units above its origin. One pixel close
            // to the colour is enough, since the glyphs' smoothed edges blend with the capsule.
            const QRect glyphs(static_cast<int>(text.origin.x * 4), static_cast<int>((text.origin.y - 8) * 4),
                               static_cast<int>(metrics.width(text.text, text.font) * 4), 8 * 4);
            EXPECT_TRUE(test::regionHolds(image, glyphs, toQColor(color), 12)) << slack;
            const DrawRect symbol = std::get<DrawSymbol>(layout.items.at(1)).rect;
            EXPECT_TRUE(
                test::regionHolds(image,
                                  QRect(static_cast<int>(symbol.x * 4), static_cast<int>(symbol.y * 4),
                                        static_cast<int>(symbol.width * 4), static_cast<int>(symbol.height * 4)),
                                  toQColor(color), 12))
                << slack;
        }
    }
}

TEST_F(SlotChipTest, AsksForTheStatusOnceASecondAndDisappearsWithoutOne) {
    // The chip's callback reads `status` and `calls` by reference. Both are declared before `bar`,
    // which owns the chip through its layout, so they outlive it.
    std::optional<SlotStatus> status;
    int calls = 0;
    QWidget bar;
    auto* row = new QHBoxLayout(&bar);
    row->addWidget(new QLabel("Summer Tour"));
    auto* chip = new SlotChipView([&] {
        ++calls;
        return status;
    });
    row->addWidget(chip);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(calls, 1); // asked when made
    EXPECT_TRUE(chip->isHidden());
    // A layout leaves hidden widgets out of its size hint, so this is the width of the label
    // alone.
    const int widthWithout = bar.sizeHint().width();

    const auto* timer = chip->findChild<QTimer*>("refreshTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    // The chip refreshes by itself: a status appears within a second, and goes again.
    status = SlotStatus{270, {}, {}};
    // The macro keeps the event loop running so that the timer can fire; 2500 ms leaves room for
    // two ticks.
    QTRY_VERIFY_WITH_TIMEOUT(!chip->isHidden(), 2500);
    EXPECT_EQ(chip->toolTip().toStdString(), "Spare +4:30");
    EXPECT_GT(bar.sizeHint().width(), widthWithout);
    status = SlotStatus{-80, {}, {}};
    // The chip is already visible here, so the tooltip is what reveals the change.
    QTRY_COMPARE_WITH_TIMEOUT(chip->toolTip().toStdString(), std::string("Over \u22121:20 \u2013 skip something"),
                              2500);
    status.reset();
    QTRY_VERIFY_WITH_TIMEOUT(chip->isHidden(), 2500);
    EXPECT_EQ(bar.sizeHint().width(), widthWithout);

    // A chip hidden by its owner stays hidden whatever the status.
    status = SlotStatus{270, {}, {}};
    // This refresh applies the new status first, so the hide() that follows is the owner's and not
    // the one for a missing status.
    chip->refresh();
    chip->hide();
    chip->refresh();
    EXPECT_TRUE(chip->isHidden());
}

} // namespace
} // namespace cadenzio
