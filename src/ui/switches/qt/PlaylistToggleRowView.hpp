// A labelled switch row of the top bar: a caption, the "off" choice, the switch
// and the "on" choice, the choice in force emphasised. The two playlist
// switches are built on it.
#pragma once

#include "ui/switches/PlaylistToggleRow.hpp"
#include "ui/switches/qt/SmallSwitch.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QFont>
#include <QWidget>

#include <array>
#include <functional>

namespace cadenzio {

class PlaylistToggleRowView : public QWidget {
    Q_OBJECT
public:
    void setTokens(const DesignTokens& tokens);
    SmallSwitch* toggleSwitch() const { return switch_; }
    const PlaylistToggleRow& row() const { return row_; }

    QSize sizeHint() const override;

protected:
    /// `onChoiceIsSymbol`: the "on" choice is a 15 pt symbol rather than a caption.
    PlaylistToggleRowView(PlaylistToggleRow row, bool onChoiceIsSymbol, std::function<void(bool)> onToggle,
                          QWidget* parent);
    void present(PlaylistToggleRow row);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Piece {
        QString text;
        QFont font;
        bool isPrimary = false;
    };
    std::array<Piece, 3> pieces() const;
    void layOut();

    PlaylistToggleRow row_;
    bool onChoiceIsSymbol_;
    SmallSwitch* switch_;
    DesignTokens tokens_;
};

/// Single or Full: on is Full (automatic advance).
class PlaylistModeToggleView : public PlaylistToggleRowView {
    Q_OBJECT
public:
    PlaylistModeToggleView(bool isFullMode, std::function<void(bool)> setFullMode, QWidget* parent = nullptr);
    void setFullMode(bool isFullMode);
};

/// Normal or Loop; the switch works only while enabled (in Full mode), the labels always follow the value.
class PlaylistLoopToggleView : public PlaylistToggleRowView {
    Q_OBJECT
public:
    PlaylistLoopToggleView(bool isLooping, bool isEnabled, std::function<void(bool)> setLooping,
                           QWidget* parent = nullptr);
    void setLooping(bool isLooping, bool isEnabled);
};

} // namespace cadenzio
