/*
 * Draws a fixed-height strip whose buttons are all made from one list of items, so that an item is
 * the key to its button's texts, symbol, enabled state and action. State comes in through
 * setState, and refresh pushes it into the badge and the buttons; setTokens only recolours. A
 * click runs the other way: clicked finds the callback for the item and leaves the stored state as
 * it is. The settings item opens a menu that is filled anew at each click, and the panel chosen
 * there goes out through openSettings.
 */
#include "app/window/qt/OrvoToolbar.hpp"

#include "app/window/qt/ToolbarButton.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {

namespace {

using State = OrvoToolbarState;

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

/// "Unsaved" in orange on an orange capsule, at its ideal size; clicks pass it by.
class OrvoToolbar::UnsavedBadge final : public QWidget {
public:
    explicit UnsavedBadge(QWidget* parent) : QWidget(parent) {
        setFont(viewFont(TextStyle::caption2, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The size hint depends on the text, so a new text must also announce new geometry, or the row
    // would keep the old width.
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    void setColor(const RgbaColor& color) {
        color_ = color;
        update();
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Rounded up so that the text is not cut: an advance of 41.3 counts as 42 before the
        // padding is added on both sides.
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * State::badgeHorizontalPadding,
                static_cast<int>(std::ceil(metrics.height())) + 2 * State::badgeVerticalPadding};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        // A radius of half the height turns both ends into half circles: 8 for a height of 16.
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, toQColor(color_.withOpacity(State::badgeFillOpacity)));
        painter.setPen(toQColor(color_));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    RgbaColor color_;
};

OrvoToolbar::OrvoToolbar(QWidget* parent)
    : QWidget(parent), badge_(new UnsavedBadge(this)), settingsMenu_(new QMenu(this)) {
    setObjectName("toolbar");
    setFixedHeight(State::height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(State::horizontalPadding, 0, State::horizontalPadding, 0);
    row->setSpacing(State::spacing);
    // The stretch takes the spare width, which holds everything after it at the trailing end.
    row->addStretch(1);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    // Comes on top of the row's own spacing, so the badge stands further from the buttons than
    // they do from each other.
    row->addSpacing(State::spacing);
    for (const Item item : State::items) {
        auto* button = new ToolbarButton(this);
        buttons_.emplace(item, button);
        connect(button, &QAbstractButton::clicked, this, [this, item] { clicked(item); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    settingsMenu_->setFont(viewFont(TextStyle::body));
    // setTokens does not call refresh, so both are needed before the first state arrives.
    setTokens(tokens_);
    refresh();
}

void OrvoToolbar::setState(const OrvoToolbarState& state) {
    state_ = state;
    refresh();
}

void OrvoToolbar::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    for (const auto& [item, button] : buttons_) button->setTokens(tokens_);
    applyTokenPalette(*settingsMenu_, tokens_);
    badge_->setColor(systemOrange(tokens_.theme()));
    update();
}

QWidget* OrvoToolbar::unsavedBadge() const { return badge_; }

// The menu object lives as long as the toolbar, so being open is told by its visibility, not by
// the pointer.
QMenu* OrvoToolbar::openSettingsMenu() const { return settingsMenu_->isVisible() ? settingsMenu_ : nullptr; }

void OrvoToolbar::refresh() {
    // The texts are looked up on every refresh, so that a new language shows at once.
    badge_->setVisible(state_.showsUnsavedBadge());
    badge_->setText(qText(State::unsavedText()));
    badge_->setToolTip(qText(State::unsavedToolTip()));
    for (const auto& [item, button] : buttons_) {
        button->setSymbol(state_.symbol(item));
        button->setText(qText(State::title(item)));
        button->setAccessibleName(qText(State::title(item)));
        button->setToolTip(qText(State::toolTip(item)));
        button->setEnabled(state_.isEnabled(item));
    }
}

void OrvoToolbar::clicked(Item item) {
    // An action that was not set is skipped, since calling an empty std::function throws.
    const auto run = [](const std::function<void()>& action) {
        if (action) action();
    };
    switch (item) {
    case Item::newPlaylist: run(actions_.newPlaylist); break;
    case Item::openPlaylist: run(actions_.openPlaylist); break;
    case Item::save: run(actions_.save); break;
    case Item::saveAs: run(actions_.saveAs); break;
    case Item::addSongs: run(actions_.addSongs); break;
    case Item::selectSongs: run(actions_.selectSongs); break;
    case Item::help: run(actions_.toggleHelp); break;
    case Item::settings: {
        // Clearing deletes the actions the menu owns, and their connections with them, so entries
        // do not pile up from click to click.
        settingsMenu_->clear();
        const auto entries = State::settingsEntries();
        // Paired with the entries by position: entry 0 opens General, 1 Audio and 2 Phone. A new
        // entry needs its panel here at the same index.
        const OrvoSettingsPanel panels[] = {OrvoSettingsPanel::general, OrvoSettingsPanel::audio,
                                            OrvoSettingsPanel::phone};
        for (std::size_t i = 0; i < entries.size(); ++i)
            connect(settingsMenu_->addAction(qText(entries[i])), &QAction::triggered, this, [this, panel = panels[i]] {
                // The panel is captured by value, because popup returns at once and the array is
                // gone when the user chooses.
                if (actions_.openSettings) actions_.openSettings(panel);
            });
        ToolbarButton* anchor = buttons_.at(Item::settings);
        // The point (0, height) is the button's lower left corner, so the menu hangs below it.
        settingsMenu_->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
        break;
    }
    }
}

void OrvoToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.surfaceElevated()));
    // The separator covers the last pixel row: y 39 in a bar 40 high.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), toQColor(tokens_.separator()));
}

} // namespace cadenzio
