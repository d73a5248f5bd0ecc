// The help panel along the trailing edge of the window, 440 pt wide: a header
// with the title (or the way back to all topics) and a close button; below it
// either the search field over the cards of the topics it finds, or the page of
// the open topic with all its blocks. Opening a page and going back cross-fade
// from the old look to the new one. What it shows comes from HelpPanelState;
// the panel asks its host to close it through a callback and nothing else.
#pragma once

#include "core/help/HelpTopic.hpp"
#include "ui/help/HelpPanelState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace cadenzio {

class HelpCrossFade;

class HelpPanelView final : public QWidget {
    Q_OBJECT

public:
    HelpPanelView(std::optional<std::string> initialTopicID, std::vector<HelpTopic> topics, std::string footer,
                  std::function<void()> onClose, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    /// Where screenshots are looked up; the standard folders unless set.
    void setScreenshotFolders(std::vector<std::filesystem::path> folders);

    const HelpPanelState& state() const { return state_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader();
    void buildList();
    void refresh();
    void refreshHeader();
    void refreshResults();
    void showTopic(const HelpTopic& topic);
    void open(const std::string& topicID);
    void back();
    /// Makes the change and shows its outcome at once, then fades out the look of
    /// the panel from before the change.
    void crossFade(const std::function<void()>& change);
    void applyTokens();

    HelpPanelState state_;
    DesignTokens tokens_;
    std::vector<std::filesystem::path> screenshotFolders_;

    QWidget* header_ = nullptr;
    QWidget* divider_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QWidget* listPage_ = nullptr;
    QWidget* searchRow_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* clearButton_ = nullptr;
    QScrollArea* listScroll_ = nullptr;
    QScrollArea* topicScroll_ = nullptr;
    std::optional<std::string> shownTopicID_;
    HelpCrossFade* crossFade_ = nullptr;
};

} // namespace cadenzio
