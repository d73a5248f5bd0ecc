// The main window's toolbar: at its trailing end the unsaved badge while the
// playlist has unsaved changes, then new, open, save, save as, add songs, select
// songs, the settings menu (General, Audio, Phone) and help. It shows the state
// it is given and reports every click through its actions; the owner passes the
// resulting state back.
#pragma once

#include "app/window/OrvoSettingsPanel.hpp"
#include "app/window/OrvoToolbarState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <map>

class QMenu;

namespace cadenzio {

class OneLineText;
class ToolbarButton;

class OrvoToolbar final : public QWidget {
    Q_OBJECT
public:
    using Item = OrvoToolbarState::Item;

    struct Actions {
        std::function<void()> newPlaylist;
        std::function<void()> openPlaylist;
        std::function<void()> save;
        std::function<void()> saveAs;
        std::function<void()> addSongs;
        std::function<void()> selectSongs;
        std::function<void(OrvoSettingsPanel panel)> openSettings;
        std::function<void()> toggleHelp;
    };

    explicit OrvoToolbar(QWidget* parent = nullptr);

    void setActions(Actions actions) { actions_ = std::move(actions); }
    void setState(const OrvoToolbarState& state);
    void setTokens(const DesignTokens& tokens);

    QWidget* unsavedBadge() const;
    ToolbarButton* button(Item item) const { return buttons_.at(item); }
    /// The settings menu while it is open, else null.
    QMenu* openSettingsMenu() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class UnsavedBadge;

    void clicked(Item item);
    void refresh();

    Actions actions_;
    OrvoToolbarState state_;
    DesignTokens tokens_;
    UnsavedBadge* badge_;
    std::map<Item, ToolbarButton*> buttons_;
    QMenu* settingsMenu_;
};

} // namespace cadenzio
