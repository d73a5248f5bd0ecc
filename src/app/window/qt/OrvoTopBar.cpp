/*
 * Shows the playlist and playback state as one row of groups and reports what the user asks for.
 * The constructor builds every piece once, in the order in which they are added to the layout;
 * afterwards setState and setTokens both end in refresh, which writes texts, colours, visibility
 * and enabled state into the existing pieces. Controls do not change the stored state: they call
 * an action with the wanted value, and the bar follows when the owner hands in a new state. When
 * the width is short, the layout follows the order of giving way set at the end of the
 * constructor.
 */
#include "app/window/qt/OrvoTopBar.hpp"

#include "app/window/qt/ActivitySpinner.hpp"
#include "app/window/qt/MenuButton.hpp"
#include "app/window/qt/OneLineText.hpp"
#include "app/window/qt/OrvoTopBarLayout.hpp"
#include "app/window/qt/StatusDot.hpp"
#include "app/window/qt/SymbolView.hpp"
#include "app/window/qt/WrappedText.hpp"
#include "ui/switches/qt/PlaylistToggleRowView.hpp"
#include "ui/switches/qt/SmallSwitch.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"
#include "ui/updates/qt/OrvoUpdateBadge.hpp"

#include <QBoxLayout>
#include <QPainter>

#include <optional>

namespace cadenzio {

namespace {

using State = OrvoTopBarState;

// Used for the rows and also for the file message's width sums in the constructor, where symbol
// and spacing together take 14 + 4 = 18.
constexpr int kSymbolSize = 14;
/// Between a symbol and its text.
constexpr int kSymbolSpacing = 4;

/// A row of children inside a widget of its own, `leadingInset` from its start.
QHBoxLayout* rowOf(QWidget* container, int spacing, int leadingInset = 0) {
    // Giving the container to the layout's constructor installs the layout there and makes the
    // container its owner. The margins are set explicitly because the style's defaults would
    // otherwise add space around each group.
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(leadingInset, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// Keeps the order and drops the values, so the index a menu reports can be used to look up the
// value in the state's own entries.
std::vector<MenuButton::Entry> menuEntries(const std::vector<State::MenuEntry>& entries) {
    std::vector<MenuButton::Entry> converted;
    for (const State::MenuEntry& entry : entries) converted.push_back({entry.text, entry.isChecked});
    return converted;
}

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Every piece has to exist before the final applyTokens, which reaches all of them through
// refresh. The callbacks capture the bar and read its actions and state when they run, so actions
// may be set or replaced after construction; an action that is not set is skipped.
OrvoTopBar::OrvoTopBar(QWidget* parent) : QWidget(parent) {
    setObjectName("topBar");
    setMinimumHeight(State::minimumHeight);
    // As high as its parts at the width it is given: a file message of several lines makes it higher.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* bar = new OrvoTopBarLayout(this);
    bar->setContentsMargins(State::horizontalPadding, State::verticalPadding, State::horizontalPadding,
                            State::verticalPadding);
    bar->setSpacing(State::spacing);

    name_ = new OneLineText(viewFont(TextStyle::headline, QFont::DemiBold), this);
    bar->addWidget(name_);

    // Spinner and text share a widget, so that refresh can show or hide them as one.
    progress_ = new QWidget(this);
    QHBoxLayout* progressRow = rowOf(progress_, State::progressSpacing);
    progressSpinner_ = new ActivitySpinner(ActivitySpinner::smallSize, progress_);
    progressText_ = new OneLineText(viewFont(TextStyle::caption), progress_);
    progressRow->addWidget(progressSpinner_);
    progressRow->addWidget(progressText_);
    bar->addWidget(progress_);

    // The switches report the asked-for value; the bar shows what comes back.
    auto* modeBox = new QWidget(this);
    // The starting values here are placeholders: refresh, at the end of the constructor, sets the
    // mode and the loop from the state.
    mode_ = new PlaylistModeToggleView(
        false,
        [this](bool full) {
            if (actions_.setFullMode) actions_.setFullMode(full);
        },
        modeBox);
    rowOf(modeBox, 0, State::groupInset)->addWidget(mode_);
    bar->addWidget(modeBox);

    auto* loopBox = new QWidget(this);
    loop_ = new PlaylistLoopToggleView(
        false, false,
        [this](bool loops) {
            if (actions_.setLoops) actions_.setLoops(loops);
        },
        loopBox);
    rowOf(loopBox, 0, State::groupInset)->addWidget(loop_);
    bar->addWidget(loopBox);
    // A switch is never cut: in the narrowest bar the texts give way.
    for (QWidget* box : {modeBox, loopBox}) box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    crossfadeGroup_ = new QWidget(this);
    QHBoxLayout* crossfadeRow = rowOf(crossfadeGroup_, State::crossfadeSpacing, State::groupInset);
    crossfadeSymbol_ = new SymbolView(State::crossfadeSymbol, kSymbolSize, crossfadeGroup_);
    crossfadeMenu_ = new MenuButton(
        [this](int index) {
            // The menu knows only texts and check marks, so the value comes from the entries,
            // built again from the state that refresh last filled the menu from. Index 2 therefore
            // means the third entry in both. An index past the end makes at() throw instead of
            // reading beyond the list.
            const auto entries = state_.crossfadeEntries();
            if (actions_.setCrossfade) actions_.setCrossfade(entries.at(static_cast<std::size_t>(index)).value);
        },
        crossfadeGroup_);
    crossfadeMenu_->setObjectName("crossfadeMenu");
    crossfadeRow->addWidget(crossfadeSymbol_);
    crossfadeRow->addWidget(crossfadeMenu_);
    bar->addWidget(crossfadeGroup_);

    loudnessGroup_ = new QWidget(this);
    QHBoxLayout* loudnessRow = rowOf(loudnessGroup_, State::loudnessSpacing, State::groupInset);
    loudnessLabel_ = new OneLineText(viewFont(TextStyle::subheadline, QFont::Medium), loudnessGroup_);
    evening_ = new SmallSwitch(
        [this](bool evens) {
            if (actions_.setEvensLoudness) actions_.setEvensLoudness(evens);
        },
        loudnessGroup_);
    targetMenu_ = new MenuButton(
        [this](int index) {
            // Works by position like the crossfade menu: targetEntries must give the same order
            // here as in refresh.
            const auto entries = state_.targetEntries();
            if (actions_.setLoudnessTarget)
                actions_.setLoudnessTarget(entries.at(static_cast<std::size_t>(index)).value);
        },
        loudnessGroup_);
    targetMenu_->setObjectName("targetMenu");
    // Sits inside the loudness group but is a widget of its own, so it can be hidden while the
    // label, switch and menu stay.
    measuring_ = new QWidget(loudnessGroup_);
    QHBoxLayout* measuringRow = rowOf(measuring_, State::progressSpacing);
    measuringSpinner_ = new ActivitySpinner(ActivitySpinner::miniSize, measuring_);
    measuringText_ = new OneLineText(viewFont(TextStyle::caption), measuring_);
    measuringRow->addWidget(measuringSpinner_);
    measuringRow->addWidget(measuringText_);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QWidget* child : {static_cast<QWidget*>(loudnessLabel_), static_cast<QWidget*>(evening_),
                           static_cast<QWidget*>(targetMenu_), measuring_})
        loudnessRow->addWidget(child, 0, Qt::AlignVCenter);
    bar->addWidget(loudnessGroup_);

    bar->addGap();

    status_ = new QWidget(this);
    status_->setMaximumWidth(State::statusMaximumWidth);
    QHBoxLayout* statusRow = rowOf(status_, kSymbolSpacing);
    statusSymbol_ = new SymbolView(State::statusSymbol, kSymbolSize, status_);
    statusText_ = new WrappedText(viewFont(TextStyle::subheadline), State::statusMaximumLines,
                                  State::statusReadableWidth, status_);
    // The text may take what the symbol and the spacing leave of the row's maximum: with a maximum
    // of 300 it would be 300 - 14 - 4 = 282. The two limits have to change together.
    statusText_->setMaximumWidth(State::statusMaximumWidth - kSymbolSize - kSymbolSpacing);
    statusRow->addWidget(statusSymbol_);
    statusRow->addWidget(statusText_, 1);
    bar->addWidget(status_);
    bar->setAlignment(status_, Qt::AlignVCenter);

    badge_ = new OrvoUpdateBadge(this);
    badge_->setOnClick([this] {
        if (actions_.checkForUpdates) actions_.checkForUpdates();
    });
    bar->addWidget(badge_);

    phone_ = new QWidget(this);
    QHBoxLayout* phoneRow = rowOf(phone_, kSymbolSpacing);
    phoneSymbol_ = new SymbolView(State::phoneSymbol, kSymbolSize, phone_);
    phoneCount_ = new OneLineText(viewFont(TextStyle::subheadline), phone_);
    phoneRow->addWidget(phoneSymbol_);
    phoneRow->addWidget(phoneCount_);
    bar->addWidget(phone_);

    soundCard_ = new QWidget(this);
    soundCard_->setMaximumWidth(State::soundCardMaximumWidth);
    QHBoxLayout* soundCardRow = rowOf(soundCard_, State::soundCardSpacing);
    dot_ = new StatusDot(State::dotSize, soundCard_);
    soundCardText_ = new OneLineText(viewFont(TextStyle::subheadline), soundCard_);
    soundCardRow->addWidget(dot_);
    // The stretch gives the text all the room beside the dot, which has none of its own.
    soundCardRow->addWidget(soundCardText_, 1);
    bar->addWidget(soundCard_);

    // A file message asks for the width at which it reads whole, and the room
    // left widens it; the bar grows to hold its lines. In a narrow bar the
    // playlist's name gives way to it first; the message gives way down to the
    // width at which it still reads whole (all the way when it cannot at its
    // most), and only then the sound card's text.
    bar->setGivingWay({
        {name_},
        {status_,
         [this] {
             // A function and not a fixed number, because the width depends on the message shown
             // at the time. It adds the symbol's share to the text's: a text that reads whole at
             // 120 gives 14 + 4 + 120 = 138 for the row. No width at all gives 0, which lets the
             // row shrink all the way.
             const std::optional<int> whole = statusText_->wholeWidth();
             return whole ? kSymbolSize + kSymbolSpacing + *whole : 0;
         }},
        {soundCard_},
    });
    bar->setWidening(status_);

    crossfadeGroup_->setToolTip(qText(State::crossfadeToolTip()));
    loudnessGroup_->setToolTip(qText(State::loudnessToolTip()));
    targetMenu_->setToolTip(qText(State::targetToolTip()));
    // Called directly because setTokens would return at once: the stored tokens equal themselves,
    // and nothing would be coloured or filled in.
    applyTokens();
}

// The copy is stored before the refresh, since refresh and the menu callbacks both read the stored
// state. Equal states are not filtered out here, unlike equal tokens in setTokens, so a changed
// language comes through even when the state is the same.
void OrvoTopBar::setState(const OrvoTopBarState& state) {
    state_ = state;
    refresh();
}

void OrvoTopBar::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    applyTokens();
}

// The controls with colours of their own get the tokens first; the plain texts, symbols, spinners
// and the dot get theirs in refresh, which is why a change of tokens has to end there. The update
// repaints the bar's background.
void OrvoTopBar::applyTokens() {
    update();
    mode_->setTokens(tokens_);
    loop_->setTokens(tokens_);
    crossfadeMenu_->setTokens(tokens_);
    targetMenu_->setTokens(tokens_);
    evening_->setTokens(tokens_);
    badge_->setTokens(tokens_);
    refresh();
}

void OrvoTopBar::refresh() {
    // Every text is looked up again, so that a change of language shows at once;
    // the pieces repaint only what changed.
    name_->setText(state_.playlistName);
    name_->setColor(state_.nameColor(tokens_));
    name_->setToolTip(qText(state_.nameToolTip()));

    const std::optional<std::string> progress = state_.progressText();
    // An absent text hides the whole group, and the empty string put in its place clears the text
    // shown before. The measuring and phone groups work the same way.
    progress_->setVisible(progress.has_value());
    progressText_->setText(progress.value_or(""));
    progressText_->setColor(tokens_.textSecondary());
    progressSpinner_->setColor(tokens_.textSecondary());

    mode_->setFullMode(state_.isFullMode);
    // The loop switch is given the mode as well as its own value, so it has to be set again when
    // only the mode changes.
    loop_->setLooping(state_.loops, state_.isFullMode);

    // Qt passes the disabled state on to the children, so the symbol and the menu are disabled
    // together.
    crossfadeGroup_->setEnabled(state_.isCrossfadeEnabled());
    crossfadeGroup_->setToolTip(qText(State::crossfadeToolTip()));
    crossfadeSymbol_->setColor(tokens_.textSecondary());
    crossfadeMenu_->setTitle(state_.crossfadeTitle());
    crossfadeMenu_->setEntries(menuEntries(state_.crossfadeEntries()));

    loudnessGroup_->setToolTip(qText(State::loudnessToolTip()));
    loudnessLabel_->setText(State::loudnessLabel());
    loudnessLabel_->setColor(tokens_.textSecondary());
    evening_->setOn(state_.evensLoudness);
    targetMenu_->setTitle(state_.targetTitle());
    targetMenu_->setEntries(menuEntries(state_.targetEntries()));
    // Only the menu is disabled, not the group, so the evening switch beside it can still be used.
    targetMenu_->setEnabled(state_.isTargetEnabled());
    targetMenu_->setToolTip(qText(State::targetToolTip()));
    const std::optional<std::string> measuring = state_.measuringText();
    measuring_->setVisible(measuring.has_value());
    measuringText_->setText(measuring.value_or(""));
    measuringText_->setColor(tokens_.textSecondary());
    measuringSpinner_->setColor(tokens_.textSecondary());

    badge_->setState(state_.updateBadge);

    const std::optional<std::string> phones = state_.phoneText();
    phone_->setVisible(phones.has_value());
    phone_->setToolTip(qText(state_.phoneToolTip()));
    phoneSymbol_->setColor(tokens_.meterGreen());
    phoneCount_->setText(phones.value_or(""));
    phoneCount_->setColor(tokens_.meterGreen());

    // Visibility comes from the state's own test and not from the text, which is set below whether
    // or not the row is shown.
    status_->setVisible(state_.showsStatus());
    status_->setToolTip(qText(state_.statusToolTip()));
    statusSymbol_->setColor(tokens_.danger());
    statusText_->setText(state_.status);
    statusText_->setColor(tokens_.textPrimary());

    // This colour depends on the state and the tokens together, so a change of either must come
    // through here.
    dot_->setColor(state_.soundCardDotColor(tokens_));
    soundCardText_->setText(state_.soundCardText());
    soundCardText_->setColor(tokens_.textSecondary());
    soundCard_->setToolTip(qText(state_.soundCardToolTip()));
}

void OrvoTopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the current rectangle, so the background also covers a bar that has grown to hold a
    // message of several lines.
    painter.fillRect(rect(), toQColor(State::barColor(tokens_)));
}

} // namespace cadenzio
