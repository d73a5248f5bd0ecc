/*
 * Draws a column of cards, one for each output group, and sends edits out through the panel's
 * callbacks. setPanel() stores the panel, matches cards to groups by position and id, and lets
 * setGroup() fill each card from its group. A card keeps a reference to the view instead of a
 * panel, so a control's handler looks up the callbacks at the moment it fires. Handlers leave the
 * card's own copy of the group alone; it changes when the caller hands in a new panel.
 */
#include "ui/tracks/qt/TrackGroupsView.hpp"

#include "ui/faders/qt/SystemSlider.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/switches/qt/SmallSwitch.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"
#include "ui/tracks/qt/TrackSegmentButton.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadenzio {
namespace {

constexpr DrawFont headlineFont{13, DrawFont::Weight::semibold, DrawFont::Design::standard};
constexpr DrawFont subheadlineSemibold{11, DrawFont::Weight::semibold, DrawFont::Design::standard};
constexpr DrawFont captionFont{10, DrawFont::Weight::regular, DrawFont::Design::standard};
constexpr DrawFont captionMonospaced{10, DrawFont::Weight::regular, DrawFont::Design::monospaced};

// Call this only from the widget's paintEvent(), since Qt allows a QPainter on a widget only while
// it is being painted.
void fillRounded(QWidget& widget, const RgbaColor& color, double radius) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget.rect()), radius, radius);
    painter.fillPath(shape, toQColor(color));
}

TrackElidedLabel* label(const DrawFont& font, QWidget* parent) {
    auto* text = new TrackElidedLabel(parent);
    text->setFont(font);
    return text;
}

// Two of these stacked without a gap make a stepper 14 pixels wide and 20 high.
QToolButton* stepperArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedSize(14, 10);
    return button;
}

} // namespace

TrackGroupsView::TrackGroupsView(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), title_(label(headlineFont, this)),
      empty_(label(captionFont, this)) {
    const int margin = static_cast<int>(padding);
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSpacing(static_cast<int>(spacing));
    // Surplus height stays below the last card instead of being spread between the cards.
    column_->setAlignment(Qt::AlignTop);
    column_->addWidget(title_);
    column_->addWidget(empty_);
    setPanel(TrackGroupsPanel());
    // setPanel() does not colour the title or the empty line, so the default tokens are applied
    // here.
    setTokens(tokens_);
}

void TrackGroupsView::setPanel(TrackGroupsPanel panel) {
    panel_ = std::move(panel);
    title_->setText(TrackGroupsPanel::title());
    empty_->setText(TrackGroupsPanel::emptyText());
    empty_->setVisible(panel_.groups.empty());

    // The same groups keep their cards; another list gets new ones.
    bool sameGroups = cards_.size() == panel_.groups.size();
    // Order counts as well as identity: cards for groups A, B are not kept for B, A. When the
    // counts differ, sameGroups starts out false and the loop does not index past the shorter
    // list. Two empty lists count as the same.
    for (std::size_t i = 0; sameGroups && i < cards_.size(); ++i)
        sameGroups = cards_[i]->group().id == panel_.groups[i].id;
    if (!sameGroups) {
        // A card's own handler may have led to this call, so deletion waits for the event loop.
        // Hiding the old cards takes them out of the layout's space until then.
        for (Card* card : cards_) card->deleteLater();
        for (Card* card : cards_) card->hide();
        cards_.clear();
        for (std::size_t i = 0; i < panel_.groups.size(); ++i) {
            // The card starts without a parent; addWidget() makes it a child of this view, which
            // then owns it.
            auto* card = new Card(*this);
            column_->addWidget(card);
            cards_.push_back(card);
        }
    }
    // Kept and new cards both pass through here, and by now there are as many cards as groups.
    for (std::size_t i = 0; i < cards_.size(); ++i) cards_[i]->setGroup(panel_.groups[i], tokens_);
}

void TrackGroupsView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    title_->setColor(tokens.textPrimary());
    empty_->setColor(tokens.textSecondary());
    // Cards hold their own copy of the tokens, so each must be filled again. The shared index
    // works because setPanel() leaves cards_ and panel_.groups matched one to one.
    for (std::size_t i = 0; i < cards_.size(); ++i) cards_[i]->setGroup(panel_.groups[i], tokens_);
    update();
}

void TrackGroupsView::paintEvent(QPaintEvent*) { fillRounded(*this, tokens_.surface(), cornerRadius); }

// Builds and wires the controls, but leaves their texts, colours and values to setGroup(). The
// fader is missing until the first setGroup(), because it takes the group's name when it is made;
// fader() returns null before that.
TrackGroupsView::Card::Card(const TrackGroupsView& panel)
    : QWidget(nullptr), panel_(panel), name_(label(subheadlineSemibold, this)),
      mono_(new TrackSegmentButton(TrackSegmentButton::Position::leading, this)),
      stereo_(new TrackSegmentButton(TrackSegmentButton::Position::trailing, this)),
      output_(label(captionMonospaced, this)), stepUp_(stepperArrow(Qt::UpArrow, this)),
      stepDown_(stepperArrow(Qt::DownArrow, this)), volumeLabel_(label(DrawFont{10}, this)),
      panLabel_(label(captionFont, this)), pan_(new SystemSlider(Qt::Horizontal, this)) {
    switch_ = new SmallSwitch([this](bool isOn) { panel_.panel().switchFlipped(group_, isOn); }, this);

    auto* column = new QVBoxLayout(this);
    // Inside Card, padding means the card's own 10, which hides the enclosing view's 12.
    const int margin = static_cast<int>(padding);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(static_cast<int>(spacing));

    auto* header = new QHBoxLayout;
    header->addWidget(name_, 1);
    header->addWidget(switch_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* routing = new QHBoxLayout;
    routing->setSpacing(static_cast<int>(routingSpacing));
    // Adding the two buttons to this widget's layout makes them its children. It caps their joint
    // width at 200 pixels, and setGroup() reaches it as mono_'s parent to give the pair one
    // accessible name.
    auto* picker = new QWidget(this);
    picker->setMaximumWidth(static_cast<int>(layoutPickerMaxWidth));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    segments->addWidget(mono_);
    segments->addWidget(stereo_);
    // Clicking the layout the group already has reports nothing. On a stereo group, a click on
    // mono calls layoutChosen() with mono, and group_ stays stereo until the caller's update
    // arrives.
    connect(mono_, &QAbstractButton::clicked, this, [this] {
        if (group_.outputLayout != GroupOutputLayout::mono)
            panel_.panel().layoutChosen(group_, GroupOutputLayout::mono);
    });
    connect(stereo_, &QAbstractButton::clicked, this, [this] {
        if (group_.outputLayout != GroupOutputLayout::stereo)
            panel_.panel().layoutChosen(group_, GroupOutputLayout::stereo);
    });
    routing->addWidget(picker, 1);
    auto* stepper = new QHBoxLayout;
    stepper->setSpacing(4);
    stepper->addWidget(output_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(stepUp_);
    arrows->addWidget(stepDown_);
    stepper->addLayout(arrows);
    // The panel works out the channel one step away, and the callback receives that channel, not
    // the step. setGroup() disables an arrow when the panel says its step is not possible.
    connect(stepUp_, &QAbstractButton::clicked, this,
            [this] { panel_.panel().channelStepped(group_, panel_.panel().steppedChannel(group_, +1)); });
    connect(stepDown_, &QAbstractButton::clicked, this,
            [this] { panel_.panel().channelStepped(group_, panel_.panel().steppedChannel(group_, -1)); });
    routing->addLayout(stepper);
    column->addLayout(routing);

    // Both row labels get the same width, 28 pixels, so that the fader and the pan slider line up.
    const int labelWidth = static_cast<int>(rowLabelWidth);
    volumeRow_ = new QHBoxLayout;
    volumeLabel_->setFixedWidth(labelWidth);
    volumeRow_->addWidget(volumeLabel_, 0, Qt::AlignVCenter);
    // The stretch sits at index 1 for now. setGroup() inserts the fader at that index, which gives
    // label, fader, stretch and keeps the fader next to its label.
    volumeRow_->addStretch(1);
    column->addLayout(volumeRow_);

    auto* panRow = new QHBoxLayout;
    panLabel_->setFixedWidth(labelWidth);
    panRow->addWidget(panLabel_, 0, Qt::AlignVCenter);
    panRow->addWidget(pan_, 1, Qt::AlignVCenter);
    connect(pan_, &SystemSlider::positionEdited, this,
            [this](double position) { panel_.panel().panSliderMoved(group_, position); });
    column->addLayout(panRow);
}

void TrackGroupsView::Card::setGroup(const TrackGroup& group, const DesignTokens& tokens) {
    // Stored before any control is touched, so a handler that fires during the update already sees
    // the new group.
    group_ = group;
    tokens_ = tokens;
    applyTokenPalette(*this, tokens);
    name_->setText(group.name);
    name_->setColor(tokens.textPrimary());
    switch_->setTokens(tokens);
    switch_->setOn(TrackGroupsPanel::switchIsOn(group));
    switch_->setAccessibleName(QString::fromStdString(TrackGroupsPanel::switchLabel()));

    mono_->setTokens(tokens);
    stereo_->setTokens(tokens);
    mono_->setText(QString::fromStdString(TrackGroupsPanel::layoutTitle(GroupOutputLayout::mono)));
    stereo_->setText(QString::fromStdString(TrackGroupsPanel::layoutTitle(GroupOutputLayout::stereo)));
    mono_->parentWidget()->setAccessibleName(QString::fromStdString(TrackGroupsPanel::layoutLabel()));
    (group.outputLayout == GroupOutputLayout::mono ? mono_ : stereo_)->setChecked(true);

    const TrackGroupsPanel& panel = panel_.panel();
    output_->setText(TrackGroupsPanel::outputTitle(group));
    output_->setColor(tokens.textPrimary());
    stepUp_->setEnabled(panel.canStepUp(group));
    stepDown_->setEnabled(panel.canStepDown(group));

    volumeLabel_->setText(TrackGroupsPanel::volumeLabel());
    volumeLabel_->setColor(tokens.textSecondary());
    // The fader takes the large fader's title when it is made.
    if (!fader_ || faderTitle_ != group.name) {
        if (fader_) {
            // Later, in case the old fader is the one reporting right now.
            fader_->hide();
            fader_->deleteLater();
        }
        VolumeFaderControl::Options options;
        options.linearGain = group.mix.volume;
        // The fader can outlive many updates, so the handler captures the card and reads group_
        // when it is called. Capturing the group parameter would tie it to this one call.
        options.onChange = [this](double gain) { panel_.panel().volumeChanged(group_, gain); };
        options.sliderWidth = faderWidth;
        options.showDecibelLabel = true;
        options.layout = VolumeFaderLayout::stacked;
        options.largeFaderTitle = group.name;
        fader_ = new VolumeFaderControl(std::move(options), this);
        faderTitle_ = group.name;
        // During a replacement the hidden old fader is still in the row and moves to index 2; its
        // deletion later removes it from the layout.
        volumeRow_->insertWidget(1, fader_, 0, Qt::AlignVCenter);
    }
    fader_->setTokens(tokens);
    // The setter is skipped when the fader already holds the volume, as when a reported gain comes
    // straight back: 0.5 against 0.5 does nothing, while 0.8 against 0.5 moves the fader.
    if (fader_->linearGain() != group.mix.volume) fader_->setLinearGain(group.mix.volume);

    const bool panApplies = TrackGroupsPanel::panApplies(group);
    panLabel_->setText(TrackGroupsPanel::panLabel());
    panLabel_->setColor(panApplies ? tokens.textSecondary() : tokens.textSecondary().fadedTo(disabledLabelOpacity));
    pan_->setTokens(tokens);
    pan_->setPosition(TrackGroupsPanel::panSliderPosition(group));
    pan_->setEnabled(panApplies);
    pan_->setAccessibleName(QString::fromStdString(TrackGroupsPanel::panLabel()));
    // Setting a null effect also deletes the old one, so it is made anew the next time pan stops
    // applying. While pan stays unavailable, repeated updates keep the existing effect.
    if (panApplies) {
        pan_->setGraphicsEffect(nullptr);
    } else if (!pan_->graphicsEffect()) {
        auto* faded = new QGraphicsOpacityEffect(pan_);
        faded->setOpacity(disabledSliderOpacity);
        pan_->setGraphicsEffect(faded);
    }
    // The card's background is painted from tokens_, so new tokens need a repaint of the card
    // itself.
    update();
}

QAbstractButton* TrackGroupsView::Card::layoutButton(GroupOutputLayout layout) const {
    return layout == GroupOutputLayout::mono ? mono_ : stereo_;
}

// cornerRadius is the card's own 8 here, not the view's 10.
void TrackGroupsView::Card::paintEvent(QPaintEvent*) { fillRounded(*this, tokens_.surfaceElevated(), cornerRadius); }

} // namespace cadenzio
