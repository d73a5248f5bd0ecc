/*
 * Shows one lane's header and turns clicks, typing and drags into calls on an OrvoLaneRowState.
 * refresh() carries data the other way: it derives a look from the state's inputs and tokens,
 * hands each child its share and creates the volume fader when needed. layOut() places the
 * children across the fixed width, layOutNameColumn() stacks the text lines. The state is held by
 * reference here and in the name column and field, so it must outlive them. The input handlers do
 * not refresh, so a changed state shows after the next refresh() or setTokens().
 */
#include "ui/lanes/qt/OrvoLaneHeaderView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/faders/qt/VolumeFaderControl.hpp"
#include "ui/lanes/OrvoLaneHeaderLook.hpp"
#include "ui/lanes/qt/LaneSymbolPainter.hpp"
#include "ui/lanes/qt/SelectionModifiersFromQt.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cadenzio {

namespace {

using Look = OrvoLaneHeaderLook;

QColor faded(const RgbaColor& color, double opacity) { return toQColor(color.fadedTo(opacity)); }

} // namespace

/// One line of text in runs of their own colour, cut off with "…" at the end when
/// it does not fit. It is as high as a line of its font, or as its text where
/// marks over capitals or under letters reach past the line's ascent or descent.
class OrvoLaneHeaderView::TextLine : public QWidget {
public:
    explicit TextLine(QWidget* parent) : QWidget(parent) {}

    std::function<void()> onDoubleClick;

    // Measures all runs as one text. The ink rectangle is relative to the baseline, with negative
    // values above it: an ascent of 12 and an ink top of -14 give 14 above, a descent of 3 and an
    // ink bottom of 2 give 3 below, so preferredHeight() is 17. The caller has to lay the line out
    // again, as only a repaint is asked for here.
    void setContent(std::vector<Look::TextRun> runs, const DrawFont& font, double opacity) {
        runs_ = std::move(runs);
        font_ = font;
        opacity_ = opacity;
        const QFontMetricsF metrics(toQFont(font));
        QString text;
        for (const Look::TextRun& run : runs_) text += QString::fromStdString(run.text);
        const QRectF ink = metrics.tightBoundingRect(text);
        above_ = std::max(metrics.ascent(), -ink.top());
        below_ = std::max(metrics.descent(), ink.bottom());
        update();
    }
    const std::vector<Look::TextRun>& runs() const { return runs_; }
    int preferredHeight() const { return static_cast<int>(std::ceil(above_ + below_)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = toQFont(font_);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        // Centres the measured room, not the font's line. With 14 above and 3 below in a height of
        // 21, 2 are left over the text and the baseline is at 16.
        const double baseline = (height() - (above_ + below_)) / 2 + above_;
        double x = 0;
        for (const Look::TextRun& run : runs_) {
            const QString text = QString::fromStdString(run.text);
            const double room = width() - x;
            const double advance = metrics.horizontalAdvance(text);
            painter.setPen(faded(run.color, opacity_));
            // The first run that does not fit ends the line, and the runs after it are dropped. In
            // a width of 100, runs of 70 and 50 leave 30 for the second, which is cut to that.
            if (advance > room) {
                painter.drawText(QPointF(x, baseline), metrics.elidedText(text, Qt::ElideRight, room));
                return;
            }
            painter.drawText(QPointF(x, baseline), text);
            x += advance;
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // Only the title has a handler. An ignored double click goes on to the name column, where
        // Qt's default treats it as a press, so Shift, Command and reordering still work on the
        // other lines.
        if (event->button() != Qt::LeftButton || !onDoubleClick) {
            event->ignore();
            return;
        }
        onDoubleClick();
    }

private:
    std::vector<Look::TextRun> runs_;
    DrawFont font_;
    double opacity_ = 1;
    /// The room the text takes above and below its baseline.
    double above_ = 0;
    double below_ = 0;
};

/// The name column: Shift- and Command-clicks anywhere on it go to the selection;
/// other presses pass on to the header.
class OrvoLaneHeaderView::NameColumn : public QWidget {
public:
    NameColumn(OrvoLaneRowState& state, QWidget* parent) : QWidget(parent), state_(state) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const SelectionModifiers modifiers = selectionModifiers(event->modifiers());
        // Presses on the text lines arrive here because those ignore them. A plain press is
        // ignored in turn and reaches the header, where it can begin a reorder; an accepted one
        // stops here.
        if (event->button() != Qt::LeftButton || (!modifiers.shift && !modifiers.command)) {
            event->ignore();
            return;
        }
        state_.nameColumnClicked(modifiers);
    }

private:
    OrvoLaneRowState& state_;
};

/// The rename field: Return reports the name, Escape gives up, losing the focus reports it too.
class OrvoLaneHeaderView::NameField : public QLineEdit {
public:
    NameField(OrvoLaneRowState& state, QWidget* parent) : QLineEdit(parent), state_(state) {
        setFrame(false);
        setPlaceholderText(QString::fromStdString(L("Song name")));
        setFont(toQFont(Look::titleFont()));
        // Reports typing only: the setText() in refresh() that loads the draft does not emit
        // textEdited and so is not sent back to the state.
        connect(this, &QLineEdit::textEdited, this,
                [this](const QString& text) { state_.editName(text.toStdString()); });
        connect(this, &QLineEdit::returnPressed, this, [this] { state_.submitRename(); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            // Escape ends here and is not passed to a parent. When the field is hidden afterwards
            // it loses the focus, so nameFocusChanged(false) can follow a cancel as well as a
            // submit.
            state_.cancelRename();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        state_.nameFocusChanged(true);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        state_.nameFocusChanged(false);
    }

private:
    OrvoLaneRowState& state_;
};

/// The entry's number, or a symbol, on a rounded square; remembers the modifiers of the click.
class OrvoLaneHeaderView::NumberButton : public QAbstractButton {
public:
    // Without a focus policy a click does not move the keyboard to the button, which would take it
    // from a rename in progress and report the loss of focus.
    explicit NumberButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

    // clicked() carries no modifiers, so its receiver reads them from here.
    SelectionModifiers modifiers;

    void setLook(const Look::NumberButton& look, const DesignTokens& tokens) {
        look_ = look;
        // Kept for paintEvent(), which needs the text-on-accent colour for the inside of a symbol.
        tokens_ = tokens;
        setToolTip(QString::fromStdString(look.tooltip));
        // The accessible name stays the number even while a symbol is painted in its place.
        setAccessibleName(QString::fromStdString(look.number));
        setAccessibleDescription(QString::fromStdString(look.tooltip));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), Look::numberButtonCornerRadius, Look::numberButtonCornerRadius);
        painter.fillPath(square, toQColor(look_.fill));
        const QColor color = toQColor(look_.color);
        if (look_.symbol) {
            paintLaneSymbol(painter, *look_.symbol, QRectF(rect()).center(), look_.font.size, color,
                            toQColor(tokens_.textOnAccent()));
            return;
        }
        painter.setFont(toQFont(look_.font));
        painter.setPen(color);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::fromStdString(look_.number));
    }
    void mousePressEvent(QMouseEvent* event) override {
        modifiers = selectionModifiers(event->modifiers());
        QAbstractButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Must come before the base call, which emits clicked() from within. The modifiers held at
        // release therefore count, not those at the press.
        modifiers = selectionModifiers(event->modifiers());
        QAbstractButton::mouseReleaseEvent(event);
    }

private:
    Look::NumberButton look_;
    DesignTokens tokens_;
};

/// The eye on a circle; hidden and disabled on the current entry.
class OrvoLaneHeaderView::SkipButton : public QAbstractButton {
public:
    explicit SkipButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

    void setLook(const Look::SkipButton& look) {
        look_ = look;
        // Being invisible is a matter of painting and enabling here: the widget keeps its place in
        // the row but draws nothing and takes no clicks.
        setEnabled(look.visible);
        setToolTip(QString::fromStdString(look.tooltip));
        setAccessibleName(QString::fromStdString(look.tooltip));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!look_.visible) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(look_.fill));
        painter.drawEllipse(bounds);
        if (look_.ring) {
            painter.setPen(QPen(toQColor(*look_.ring), 1));
            painter.setBrush(Qt::NoBrush);
            // A pen of width 1 runs half on each side of its path; drawing the ring half a unit
            // inwards keeps its outer edge from being clipped at the widget's border.
            painter.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        // The inner colour is the circle's fill made opaque. It paints the gap beside the slash of
        // a struck-out eye, and a translucent colour would let the eye show through.
        paintLaneSymbol(painter, look_.symbol, bounds.center(), look_.symbolFont.size, toQColor(look_.symbolColor),
                        toQColor(look_.fill.withOpacity(1)));
    }

private:
    Look::SkipButton look_;
};

// Members are initialised in the order the class declares them, so nameColumn_ has to be declared
// before the lines and the field that take it as parent. Qt's parent ownership deletes them all.
// There is no fader yet: the first refresh() makes it.
OrvoLaneHeaderView::OrvoLaneHeaderView(OrvoLaneRowState& state, QWidget* parent)
    : QWidget(parent), state_(state), numberButton_(new NumberButton(this)), nameColumn_(new NameColumn(state, this)),
      titleLine_(new TextLine(nameColumn_)), nameField_(new NameField(state, nameColumn_)),
      tagLine_(new TextLine(nameColumn_)), captionLine_(new TextLine(nameColumn_)), skipButton_(new SkipButton(this)) {
    setFixedWidth(static_cast<int>(Look::width));
    nameField_->hide();
    titleLine_->onDoubleClick = [this] { state_.startRenaming(); };
    connect(numberButton_, &QAbstractButton::clicked, this,
            [this] { state_.numberButtonClicked(numberButton_->modifiers); });
    connect(skipButton_, &QAbstractButton::clicked, this, [this] { state_.skipButtonClicked(); });
}

QAbstractButton* OrvoLaneHeaderView::numberButton() const { return numberButton_; }
QAbstractButton* OrvoLaneHeaderView::skipButton() const { return skipButton_; }
QWidget* OrvoLaneHeaderView::nameColumn() const { return nameColumn_; }
QWidget* OrvoLaneHeaderView::titleLine() const { return titleLine_; }
QWidget* OrvoLaneHeaderView::tagLine() const { return tagLine_; }
QWidget* OrvoLaneHeaderView::captionLine() const { return captionLine_; }
QLineEdit* OrvoLaneHeaderView::nameField() const { return nameField_; }

void OrvoLaneHeaderView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    // refresh() gives tokens only to a fader it creates, so an existing one must get them here.
    if (fader_) fader_->setTokens(tokens);
    refresh();
}

// Replaces the fader with one built for the present inputs. It reads tokens_ and the state, so
// both must be up to date, and it ends in layOut() because the new widget has no geometry yet.
void OrvoLaneHeaderView::makeFader() {
    const OrvoLaneRowInputs& inputs = state_.inputs();
    if (fader_) {
        // Later, in case the old fader is the one reporting right now.
        fader_->hide();
        fader_->deleteLater();
    }
    VolumeFaderControl::Options options;
    options.linearGain = inputs.lane.volume;
    // The current callback, whenever the gain changes.
    options.onChange = [this](double gain) {
        // The callback is copied before the call, so it stays alive even if it leads to the inputs
        // being replaced.
        if (const auto onVolume = state_.inputs().onVolume) onVolume(gain);
    };
    options.sliderWidth = Look::faderWidth;
    options.showDecibelLabel = true;
    options.layout = VolumeFaderLayout::centeredInRow;
    // The index counts from 0, the title from 1: index 2 shows "3".
    options.largeFaderTitle = std::to_string(inputs.index + 1);
    fader_ = new VolumeFaderControl(std::move(options), this);
    fader_->setTokens(tokens_);
    faderIndex_ = inputs.index;
    // A child added to a window that is already showing stays hidden until it is shown explicitly.
    fader_->show();
    layOut();
}

// Brings the children in line with the state. look_ is derived first, since the calls below and
// paintEvent() read it; the name column is laid out last, when the texts that decide its heights
// are in place.
void OrvoLaneHeaderView::refresh() {
    const OrvoLaneRowInputs& inputs = state_.inputs();
    look_ = Look::of(inputs, tokens_);
    const Look& look = look_;
    numberButton_->setLook(look.numberButton, tokens_);
    skipButton_->setLook(look.skipButton);

    titleLine_->setContent({{inputs.lane.title, tokens_.textPrimary()}}, Look::titleFont(), look.nameOpacity);
    titleLine_->setToolTip(QString::fromStdString(look.nameTooltip));
    tagLine_->setContent({{inputs.lane.tagLine, tokens_.textSecondary()}}, Look::tagLineFont(), look.nameOpacity);
    tagLine_->setToolTip(QString::fromStdString(look.tagLineTooltip));
    tagLine_->setVisible(!inputs.lane.tagLine.empty());
    captionLine_->setContent(look.caption, Look::captionFont(), look.nameOpacity);
    captionLine_->setToolTip(QString::fromStdString(inputs.lane.detail));

    // The field is part of the name column and dims with it.
    QPalette colours = nameField_->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, faded(tokens_.textPrimary(), look.nameOpacity));
    colours.setColor(QPalette::PlaceholderText, faded(tokens_.textSecondary(), look.nameOpacity));
    colours.setColor(QPalette::Highlight, toQColor(tokens_.accent()));
    colours.setColor(QPalette::HighlightedText, toQColor(tokens_.textOnAccent()));
    // Skips the palette change, and the events it sends, when no colour differs.
    if (colours != nameField_->palette()) nameField_->setPalette(colours);

    const bool renaming = state_.isRenaming();
    // The draft is loaded only on the step into renaming. Doing it on each refresh would overwrite
    // the field and move the cursor while the operator types.
    if (renaming && !wasRenaming_) nameField_->setText(QString::fromStdString(state_.nameDraft()));
    wasRenaming_ = renaming;
    titleLine_->setVisible(!renaming);
    nameField_->setVisible(renaming);
    // The field is made visible first, because a hidden widget does not get the focus at once. The
    // hasFocus() check avoids asking again on later refreshes.
    if (renaming && state_.nameFocused() && !nameField_->hasFocus()) nameField_->setFocus(Qt::OtherFocusReason);

    // The title with the lane's number is handed over when the fader is built, so a lane that
    // moves to another index gets a new one.
    if (!fader_ || faderIndex_ != inputs.index) makeFader();
    // A gain that came from the fader itself and returns unchanged in the inputs is not set again.
    if (fader_->linearGain() != inputs.lane.volume) fader_->setLinearGain(inputs.lane.volume);
    layOutNameColumn();
    update();
}

// Works from both ends: number button and colour bar from the leading edge, fader and eye from the
// trailing one, and the name column takes what is left between them, never less than 0. The row's
// height is free, so squares are centred in it: a side of 28 in 60 starts at 16.
void OrvoLaneHeaderView::layOut() {
    const int rowHeight = height();
    const auto centred = [rowHeight](double side) { return static_cast<int>(std::lround((rowHeight - side) / 2)); };
    int x = static_cast<int>(Look::leadingMargin);
    const int numberSide = static_cast<int>(Look::numberButtonSide);
    numberButton_->setGeometry(x, centred(numberSide), numberSide, numberSide);
    // The colour bar is no widget. The gap left for it here has to agree with the position
    // computed in paintEvent().
    x += numberSide + static_cast<int>(Look::spacing + Look::colourBarWidth + Look::spacing);
    const int faderWidth = static_cast<int>(Look::faderWidth);
    const int faderX = static_cast<int>(Look::width - Look::trailingMargin) - faderWidth;
    const int skipSide = static_cast<int>(Look::skipButtonSide);
    const int skipX = faderX - static_cast<int>(Look::spacing) - skipSide;
    nameColumn_->setGeometry(x, 0, std::max(skipX - static_cast<int>(Look::spacing) - x, 0), rowHeight);
    skipButton_->setGeometry(skipX, centred(skipSide), skipSide, skipSide);
    if (fader_) fader_->setGeometry(faderX, 0, faderWidth, rowHeight);
    layOutNameColumn();
}

// Works out the block's height and stacks the lines from its top. Heights of 17, 14 and 14 with
// two gaps of 3 make 51; in a column 60 high the lines start at 4, 24 and 41. If the block is
// higher than the column, y turns negative and the outer lines are clipped.
void OrvoLaneHeaderView::layOutNameColumn() {
    // The lines stand one under another, 3 pt apart, centred as a block.
    std::vector<QWidget*> lines;
    std::vector<int> heights;
    const bool renaming = state_.isRenaming();
    lines.push_back(renaming ? static_cast<QWidget*>(nameField_) : titleLine_);
    // While renaming, the field gets its own preferred height but no less than the title's, so
    // accents that reach high do not make the block shrink.
    heights.push_back(renaming ? std::max(nameField_->sizeHint().height(), titleLine_->preferredHeight())
                               : titleLine_->preferredHeight());
    // The same condition as for the tag line's visibility in refresh(); an empty tag line takes
    // neither height nor gap.
    if (!state_.inputs().lane.tagLine.empty()) {
        lines.push_back(tagLine_);
        heights.push_back(tagLine_->preferredHeight());
    }
    lines.push_back(captionLine_);
    heights.push_back(captionLine_->preferredHeight());
    int total = static_cast<int>(Look::nameLineSpacing) * static_cast<int>(lines.size() - 1);
    for (const int lineHeight : heights) total += lineHeight;
    int y = (nameColumn_->height() - total) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i]->setGeometry(0, y, nameColumn_->width(), heights[i]);
        y += heights[i] + static_cast<int>(Look::nameLineSpacing);
    }
}

void OrvoLaneHeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(look_.background));
    // The bar stands one spacing after the number button, in the gap that layOut() leaves, and is
    // shortened by the inset at top and bottom.
    const double barX = Look::leadingMargin + Look::numberButtonSide + Look::spacing;
    painter.fillRect(QRectF(barX, Look::colourBarInset, Look::colourBarWidth, height() - 2 * Look::colourBarInset),
                     toQColor(look_.colourBar));
}

void OrvoLaneHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // May run before the first refresh(), which is why layOut() checks for a missing fader.
    layOut();
}

void OrvoLaneHeaderView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The position is in the header's own coordinates, even for a press that a child ignored, as
    // Qt maps it on the way up.
    state_.reorderPressed(event->position().y());
}

void OrvoLaneHeaderView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held ones are asked.
    if (event->buttons() & Qt::LeftButton) state_.reorderMoved(event->position().y());
}

void OrvoLaneHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) state_.reorderReleased();
}

} // namespace cadenzio
