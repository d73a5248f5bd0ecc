// The bar shown in place of the top bar while songs are selected for removal:
// a check symbol, the number selected, a hint while nothing is, and the buttons
// Select all, Remove (disabled without a selection) and Done.
#pragma once

#include "app/window/OrvoSelectionBarState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>

namespace cadenzio {

class OneLineText;
class OrvoSelectionButton;
class SymbolView;

class OrvoSelectionBar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> selectAll;
        std::function<void()> removeSelected;
        std::function<void()> done;
    };

    explicit OrvoSelectionBar(QWidget* parent = nullptr);

    void setActions(Actions actions) { actions_ = std::move(actions); }
    void setState(const OrvoSelectionBarState& state);
    void setTokens(const DesignTokens& tokens);

    OneLineText* countText() const { return count_; }
    OneLineText* hintText() const { return hint_; }
    OrvoSelectionButton* selectAllButton() const { return selectAll_; }
    OrvoSelectionButton* removeButton() const { return remove_; }
    OrvoSelectionButton* doneButton() const { return done_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void applyTokens();

    Actions actions_;
    OrvoSelectionBarState state_;
    DesignTokens tokens_;
    SymbolView* symbol_;
    OneLineText* count_;
    OneLineText* hint_;
    OrvoSelectionButton* selectAll_;
    OrvoSelectionButton* remove_;
    OrvoSelectionButton* done_;
};

} // namespace cadenzio
