/*
 * Builds the row's widgets once in the constructor and refills them on every setContent, which
 * keeps a copy of the content. Painting reads its colours from that copy and each report sends its
 * id, so a row handed another playlist reports for the new one without reconnecting anything. The
 * row changes no name itself: typed text goes out through onRenameEdit and comes back with the
 * next content. A click is pieced together from a press and a release through pressed_.
 */
#include "ui/library/qt/PlaylistRowView.hpp"

#include "ui/library/qt/LibraryPieces.hpp"
#include "ui/setlist/qt/SetlistPainting.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadenzio {
namespace {

using Kind = PlaylistRowContent::ButtonKind;

} // namespace

PlaylistRowView::PlaylistRowView(Reports reports, QWidget* parent)
    : QWidget(parent), reports_(std::move(reports)), icon_(new LibrarySymbolView(18, 16)), name_(new QLabel),
      renameField_(new QLineEdit), subtitle_(new QLabel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(icon_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    name_->setFont(viewFont(13, QFont::DemiBold));
    renameField_->setFont(viewFont(TextStyle::body));
    renameField_->hide();
    subtitle_->setFont(viewFont(TextStyle::caption));
    lines->addWidget(name_);
    lines->addWidget(renameField_);
    lines->addWidget(subtitle_);
    row->addLayout(lines, 1);
    // Creates each button once and hidden, in the left-to-right order they take in the row.
    // setContent looks them up by kind with at(), which throws for a kind missing from this list.
    for (const Kind kind : {Kind::rename, Kind::done, Kind::duplicate, Kind::remove}) {
        auto* button = new QToolButton;
        button->setAutoRaise(true);
        button->setIconSize(QSize(14, 14));
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, kind] {
            if (reports_.onButton) reports_.onButton(content_.id, kind);
        });
        buttons_[kind] = button;
        row->addWidget(button);
    }
    // textEdited fires for typing but not for setText, so the write-back in setContent raises no
    // new report.
    connect(renameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (reports_.onRenameEdit) reports_.onRenameEdit(content_.id, text.toStdString());
    });
    connect(renameField_, &QLineEdit::returnPressed, this, [this] {
        if (reports_.onRenameSubmit) reports_.onRenameSubmit(content_.id);
    });
}

// Asks isHidden rather than isVisible, so a shown button is also found while its window is not yet
// on screen.
QToolButton* PlaylistRowView::button(Kind kind) const {
    const auto found = buttons_.find(kind);
    return found != buttons_.end() && !found->second->isHidden() ? found->second : nullptr;
}

void PlaylistRowView::setContent(const PlaylistRowContent& content, const std::string& renamePlaceholder,
                                 bool focusRename, const DesignTokens& tokens) {
    // Compared before content_ is overwritten, since the old value tells whether renaming starts
    // now.
    const bool startsRenaming = content.isRenaming && !content_.isRenaming;
    content_ = content;
    icon_->setSymbol(content.iconSymbol, content.iconColor);
    name_->setText(QString::fromStdString(content.name));
    setTextColor(*name_, tokens.textPrimary());
    subtitle_->setText(QString::fromStdString(content.subtitle));
    setTextColor(*subtitle_, tokens.textSecondary());
    name_->setVisible(!content.isRenaming);
    renameField_->setVisible(content.isRenaming);
    renameField_->setPlaceholderText(QString::fromStdString(renamePlaceholder));
    // The field shows the name the owner holds: what was typed comes back through it.
    const QString name = QString::fromStdString(content.name);
    // Setting equal text would still move the cursor to the end and disturb typing in the middle
    // of a name.
    if (renameField_->text() != name) renameField_->setText(name);
    if (content.isRenaming && focusRename && (startsRenaming || !renameField_->hasFocus()))
        renameField_->setFocus(Qt::OtherFocusReason);

    // Hiding first lets the content's list alone decide: a button it leaves out stays hidden.
    for (const auto& [kind, button] : buttons_) button->hide();
    for (const PlaylistRowContent::Button& shown : content.buttons) {
        QToolButton* button = buttons_.at(shown.kind);
        button->setIcon(symbolIcon(shown.symbol, 14, shown.color));
        button->setToolTip(QString::fromStdString(shown.tooltip));
        button->setAccessibleName(QString::fromStdString(shown.tooltip));
        button->show();
    }
    update();
}

void PlaylistRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.fillPath(roundedRectPath(box, 8), toQColor(content_.fill));
    if (content_.border.opacity > 0) {
        // The 1-wide pen is centred on its path, so the box shrinks by 0.5 per side to keep the
        // line inside the row, and the radius shrinks with it from 8 to 7.5.
        painter.setPen(QPen(toQColor(content_.border), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedRectPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
    }
}

void PlaylistRowView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (reports_.onEnter) reports_.onEnter(content_.id);
}

void PlaylistRowView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (reports_.onLeave) reports_.onLeave(content_.id);
}

void PlaylistRowView::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void PlaylistRowView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the row cancels the click; pressed_ is cleared either way before the
    // report goes out.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && reports_.onClick) reports_.onClick(content_.id);
}

} // namespace cadenzio
