/*
 * Builds the dialog once, in the constructor, as a column of an optional icon, two labels and a
 * button. The labels and the button take their colours there, while paintEvent fills the
 * background from the stored copy of the tokens. Nothing is recoloured later, so another theme
 * needs a new box.
 */
#include "app/window/qt/OrvoAboutBox.hpp"

#include "core/localization/Localization.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace cadenzio {

namespace {

QLabel* centredLabel(const QString& text, const QFont& font, const RgbaColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Keeps the label from detecting rich text, so characters that look like markup are shown as
    // they are.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(font);
    // Changes one role in a copy of the label's palette and sets it back, which leaves its other
    // colours alone.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
    return label;
}

// Gives #AARRGGBB with the alpha first, the order Qt reads in style sheets: opaque red is
// #ffff0000.
QString css(const RgbaColor& color) { return toQColor(color).name(QColor::HexArgb); }

} // namespace

OrvoAboutBox::OrvoAboutBox(const DesignTokens& tokens, const BundleInfo& bundle, QWidget* parent)
    : QDialog(parent), tokens_(tokens) {
    setObjectName("aboutBox");
    setWindowTitle(QString::fromStdString(L("About Cadenzio Orvo")));
    // As the width cannot grow, a long text wraps within its label and takes more height.
    setFixedWidth(boxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(8);

    const QIcon icon = QApplication::windowIcon();
    // Without an icon the row is left out altogether, so no empty label takes up space above the
    // name.
    if (!icon.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(iconSize, iconSize));
        picture->setAlignment(Qt::AlignHCenter);
        column->addWidget(picture);
    }
    // The product's name is not translated.
    name_ = centredLabel(QStringLiteral("Cadenzio Orvo"), viewFont(TextStyle::title2, QFont::DemiBold),
                         tokens.textPrimary(), this);
    version_ = centredLabel(QString::fromStdString(L("Version %@", AppVersion::orvoWithBuild(bundle))),
                            viewFont(TextStyle::subheadline), tokens.textSecondary(), this);
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(name_);
    column->addWidget(version_);
    column->addSpacing(8);

    ok_ = new QPushButton(QString::fromStdString(L("OK")), this);
    ok_->setObjectName("ok");
    ok_->setFont(viewFont(TextStyle::body));
    // Return reaches accept through the default button; Escape is handled by QDialog itself, which
    // rejects.
    ok_->setDefault(true);
    // The rule selects the button by its object name, so the name set above and the one here must
    // change together.
    ok_->setStyleSheet(QString("QPushButton#ok { background-color: %1; color: %2; border: none; border-radius: 5px; "
                               "padding: 4px 18px; }")
                           .arg(css(tokens.accent()), css(tokens.textOnAccent())));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ok_, 0, Qt::AlignHCenter);
}

void OrvoAboutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(tokens_.surface()));
}

} // namespace cadenzio
