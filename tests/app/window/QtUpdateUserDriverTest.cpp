// The updater's window in the application: one window for the whole session,
// answering through the reply of the stage it shows.
#include "app/window/qt/QtUpdateUserDriver.hpp"
#include "ui/updates/qt/OrvoUpdateWindow.hpp"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

UpdatePrompt prompt(UpdatePrompt::Stage stage) { return {stage, "0.48", "0.47.0", "Faster start.", ""}; }

QPushButton* buttonTitled(QWidget& window, const QString& title) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == title) return button;
    return nullptr;
}

TEST(QtUpdateUserDriver, OneWindowCarriesTheStagesAndTheAnswerGoesToTheShownStage) {
    QtUpdateUserDriver driver([] { return DesignTokens(AppTheme::dark); });
    std::vector<UpdateReply> offerReplies, installedReplies;

    driver.show(prompt(UpdatePrompt::Stage::updateFound), [&](UpdateReply reply) {
        offerReplies.push_back(reply);
        // Installing shows the next stage from inside the answer.
        driver.show(prompt(UpdatePrompt::Stage::installing),
                    [](UpdateReply) { FAIL() << "installing has no buttons"; });
    });
    OrvoUpdateWindow* window = driver.updateWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Return presses the stage's default button: Install Update.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(offerReplies, std::vector<UpdateReply>{UpdateReply::install});
    EXPECT_EQ(buttonTitled(*window, "Install Update"), nullptr);

    driver.show(prompt(UpdatePrompt::Stage::installed), [&](UpdateReply reply) { installedReplies.push_back(reply); });
    EXPECT_EQ(driver.updateWindow(), window);
    QPushButton* restart = buttonTitled(*window, "Restart Now");
    ASSERT_NE(restart, nullptr);
    QTest::mouseClick(restart, Qt::LeftButton);
    EXPECT_EQ(installedReplies, std::vector<UpdateReply>{UpdateReply::restart});

    // Once dismissed the window is gone and a late click answers nothing.
    driver.dismiss();
    EXPECT_EQ(driver.updateWindow(), nullptr);
    QTest::mouseClick(restart, Qt::LeftButton);
    EXPECT_EQ(installedReplies.size(), 1u);
    EXPECT_EQ(offerReplies.size(), 1u);
}

TEST(QtUpdateUserDriver, ClosingTheWindowAnswersClose) {
    QtUpdateUserDriver driver([] { return DesignTokens(AppTheme::light); });
    std::vector<UpdateReply> replies;
    driver.show(prompt(UpdatePrompt::Stage::upToDate), [&](UpdateReply reply) { replies.push_back(reply); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(driver.updateWindow()));
    QTest::keyClick(driver.updateWindow(), Qt::Key_Escape);
    EXPECT_EQ(replies, std::vector<UpdateReply>{UpdateReply::close});
}

} // namespace
} // namespace cadenzio
