// The show edition's transport bar: circular Play, Pause, Stop, Cue Next and
// Panic buttons and the clock of the transport position, on a rounded panel.
// A pure view: it shows the snapshot it is given and calls exactly one closure
// per button press, at once (Panic asks for no confirmation).
#pragma once

#include "core/transport/TransportSnapshot.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/transport/TransportBarLayout.hpp"

#include <QWidget>

#include <array>
#include <functional>

namespace cadenzio {

class DrawListButton;

class TransportBarView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onPlay;
        std::function<void()> onPause;
        std::function<void()> onStop;
        std::function<void()> onCueNext;
        std::function<void()> onPanic;
    };

    TransportBarView(const TransportSnapshot& snapshot, Actions actions, QWidget* parent = nullptr);

    void setSnapshot(const TransportSnapshot& snapshot);
    void setActions(Actions actions) { actions_ = std::move(actions); }
    void setTokens(const DesignTokens& tokens);

    const TransportBarLayout& layout() const { return layout_; }
    /// The button for an action.
    DrawListButton* button(TransportBarLayout::Action action) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void press(TransportBarLayout::Action action);

    TransportSnapshot snapshot_;
    Actions actions_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    TransportBarLayout layout_;
    std::array<DrawListButton*, 5> buttons_{};
};

} // namespace cadenzio
