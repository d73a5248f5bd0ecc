// The badge at the bottom of the main window while a save (asked for or
// automatic) writes the playlist file: a small spinner and "Saving…" on a
// rounded capsule, centred, over the lanes. The music plays on meanwhile. While
// a quit waits for the save, the badge also offers "Quit Without Waiting" (by
// mouse, or by keyboard focus and Return); otherwise it offers nothing to click
// and leaves every click to what lies under it.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>

class QPushButton;

namespace cadenzio {

class ActivitySpinner;

class OrvoSavingBadge final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 6;
    /// Between "Saving…" and the button.
    static constexpr int buttonSpacing = 10;
    /// Kept clear below the badge within its parent.
    static constexpr int bottomMargin = 16;

    /// `quitWithoutWaiting` is what the button does.
    explicit OrvoSavingBadge(std::function<void()> quitWithoutWaiting, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    /// "Saving…" in the interface language.
    const QString& text() const { return text_; }
    /// Whether the badge offers to quit without waiting for the save.
    void setOffersQuit(bool offers);
    bool offersQuit() const { return offersQuit_; }
    /// "Quit Without Waiting", shown while the badge offers it.
    QPushButton* quitButton() const { return quitButton_; }
    /// Centred at the bottom of the parent, saying it in the interface language.
    void place();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTokens();
    /// Its texts in the interface language.
    void sayInLanguage();
    int textWidth() const;

    QString text_;
    bool offersQuit_ = false;
    DesignTokens tokens_;
    ActivitySpinner* spinner_;
    QPushButton* quitButton_;
};

} // namespace cadenzio
