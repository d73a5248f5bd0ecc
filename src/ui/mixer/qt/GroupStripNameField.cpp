/*
 * Edits a group's name in a frameless line edit whose text mirrors a GroupStripNameDraft. Typing
 * goes into the draft and the draft is written back to the field, so any correction it makes shows
 * at once. Each text, base font or width change refits the font. Only Return reports a name;
 * leaving the field reports nothing.
 */
#include "ui/mixer/qt/GroupStripNameField.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/mixer/GroupStripLayout.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace cadenzio {
namespace {

/// The line edit's own margin on either side of its text.
constexpr double textInset = 2;

} // namespace

GroupStripNameField::GroupStripNameField(const std::string& name, std::function<void(const std::string&)> onCommit,
                                         QWidget* parent)
    : QLineEdit(parent), draft_(name), onCommit_(std::move(onCommit)) {
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setPlaceholderText(QString::fromStdString(L("Name")));
    setTokens(DesignTokens());
    showDraft();
    // textEdited fires only for the user's edits, not for setText, so showDraft() cannot call back
    // into this handler. textChanged fires for both, which is why the font is fitted there.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        draft_.edit(text.toStdString());
        showDraft();
    });
    connect(this, &QLineEdit::textChanged, this, [this] { fitFont(); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (onCommit_) onCommit_(draft_.committedName());
    });
}

void GroupStripNameField::setName(const std::string& name) {
    draft_.nameChanged(name);
    showDraft();
}

void GroupStripNameField::setBaseFont(const DrawFont& font) {
    baseFont_ = font;
    fitFont();
}

void GroupStripNameField::setTokens(const DesignTokens& tokens) {
    QPalette colours = palette();
    // All three groups are set, so the colours stay the same when the window is inactive or the
    // field is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::transparent);
        colours.setColor(group, QPalette::Text, toQColor(tokens.textPrimary()));
        colours.setColor(group, QPalette::PlaceholderText, toQColor(tokens.textSecondary()));
        colours.setColor(group, QPalette::Highlight, toQColor(tokens.accent()));
        colours.setColor(group, QPalette::HighlightedText, toQColor(tokens.textOnAccent()));
    }
    setPalette(colours);
}

void GroupStripNameField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitFont();
}

void GroupStripNameField::showDraft() {
    const QString shown = QString::fromStdString(draft_.draft());
    // setText moves the cursor to the end and clears the undo history, so it must not run when the
    // draft already matches what was typed.
    if (text() == shown) return;
    setText(shown);
    // A name shown, not edited, reads from its start.
    if (!hasFocus()) setCursorPosition(0);
}

void GroupStripNameField::fitFont() {
    const QFont base = toQFont(baseFont_);
    const double textWidth = QFontMetricsF(base).horizontalAdvance(text());
    // Room for the cursor beside the text.
    const double room = std::max(width() - 2.0, 1.0);
    // Shrinks the font just enough: text 100 wide in a field 82 wide has 80 of room and gets scale
    // 0.8, unless nameMinimumScale is larger. It measures with the base font, not the current one,
    // so the name can grow back when room returns.
    const double scale = textWidth > room ? std::max(room / textWidth, GroupStripLayout::nameMinimumScale) : 1.0;
    const QFont fitted = scale < 1 ? toQFont(baseFont_.scaled(scale)) : base;
    if (font() != fitted) setFont(fitted);
    // Comes after setFont because elides() measures with the font in use; the full name is offered
    // only when it is cut.
    setToolTip(elides() ? text() : QString());
}

QRectF GroupStripNameField::textBox() const { return QRectF(contentsRect()).adjusted(textInset, 0, -textInset, 0); }

bool GroupStripNameField::elides() const { return QFontMetricsF(font()).horizontalAdvance(text()) > textBox().width(); }

QString GroupStripNameField::shownText() const {
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textBox().width());
}

void GroupStripNameField::paintEvent(QPaintEvent* event) {
    // While it is edited the field scrolls its text; otherwise a name that does not fit ends in "…".
    if (hasFocus() || !elides()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textBox(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace cadenzio
