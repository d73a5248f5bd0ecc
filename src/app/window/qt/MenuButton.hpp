// A small pull-down button: its title and a down chevron on a raised shape; a
// click opens the menu of its entries, the chosen one marked with a check, and
// choosing an entry reports its index. Dimmed and inert while disabled.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QAbstractButton>

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace cadenzio {

class MenuButton final : public QAbstractButton {
    Q_OBJECT
public:
    struct Entry {
        std::string text;
        bool isChecked = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    /// The small control size.
    static constexpr double fontSize = 11;
    static constexpr int buttonHeight = 20;
    static constexpr int horizontalPadding = 8;
    static constexpr int chevronWidth = 7;
    static constexpr int chevronGap = 5;
    static constexpr double cornerRadius = 5;
    static constexpr double disabledOpacity = 0.5;
    static constexpr int checkmarkSize = 12;

    explicit MenuButton(std::function<void(int index)> onChoose, QWidget* parent = nullptr);

    void setTitle(const std::string& title);
    void setEntries(std::vector<Entry> entries);
    void setTokens(const DesignTokens& tokens);
    /// The open menu, or null while it is closed.
    QMenu* openMenu() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void popUp();

    std::function<void(int)> onChoose_;
    std::vector<Entry> entries_;
    DesignTokens tokens_;
    QMenu* menu_;
};

} // namespace cadenzio
