/*
 * Turns marked-up text into a QTextDocument and lets that document do the wrapping, measuring and
 * painting. Each setter stores its value and rebuilds the whole document, since colours, fonts and
 * symbol images are baked into it. The size queries and the painting share that one document and
 * its current text width, so each sets the width it needs first.
 */
#include "ui/help/qt/HelpRichText.hpp"

#include "ui/drawing/TextStyle.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/help/HelpRichTextRuns.hpp"
#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

namespace cadenzio {
namespace {

// Symbols are drawn sharp on screens of up to twice the logical resolution.
constexpr qreal symbolPixelRatio = 2;

} // namespace

HelpRichText::HelpRichText(std::string source, DrawFont baseFont, const RgbaColor& textColor,
                           const DesignTokens& tokens, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), baseFont_(baseFont), textColor_(textColor), tokens_(tokens),
      document_(std::make_unique<QTextDocument>()) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

// Defined here because the header only forward-declares QTextDocument, and the unique_ptr needs
// the complete type to delete it.
HelpRichText::~HelpRichText() = default;

void HelpRichText::setSource(std::string source) {
    source_ = std::move(source);
    rebuild();
}

void HelpRichText::setTextColor(const RgbaColor& color) {
    textColor_ = color;
    rebuild();
}

void HelpRichText::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    rebuild();
}

// Builds the document anew from the stored source, font, colour and tokens; a change to any of
// them shows only after this has run.
void HelpRichText::rebuild() {
    document_->clear();
    document_->setDocumentMargin(0);
    const QFont base = toQFont(baseFont_);
    document_->setDefaultFont(base);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    document_->setDefaultTextOption(option);

    QTextCursor cursor(document_.get());
    QTextBlockFormat block;
    block.setLineHeight(HelpRichTextRuns::lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);

    const QColor text = toQColor(textColor_);
    const QColor accent = toQColor(tokens_.accent());
    int symbols = 0;
    for (const HelpRichTextRun& run : HelpRichTextRuns::runs(source_)) {
        QTextCharFormat format;
        // Each run starts from the base font and text colour, so bold or accent never carries over
        // into the next run.
        format.setFont(base);
        format.setForeground(text);
        switch (run.kind) {
        case HelpRichTextRun::Kind::plain: break;
        case HelpRichTextRun::Kind::bold: format.setFontWeight(QFont::Bold); break;
        case HelpRichTextRun::Kind::code:
            // The body style's monospaced font in medium weight, whatever the base font.
            format.setFont(toQFont(DrawFont{TextStyle::body, DrawFont::Weight::medium, DrawFont::Design::monospaced}));
            format.setForeground(accent);
            break;
        case HelpRichTextRun::Kind::symbol: {
            const double size = baseFont_.size;
            // The running number gives each symbol its own resource name, such as help-symbol:0
            // and help-symbol:1, so two symbols in one text don't replace each other's image.
            const QUrl name(QStringLiteral("help-symbol:%1").arg(symbols++));
            document_->addResource(QTextDocument::ImageResource, name,
                                   HelpSymbolPainter::image(run.text, QSizeF(size, size), accent, symbolPixelRatio));
            QTextImageFormat image;
            image.setName(name.toString());
            // The layout size stays logical: at size 13 the image holds 26 × 26 pixels but takes
            // up 13 × 13.
            image.setWidth(size);
            image.setHeight(size);
            image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertImage(image);
            // The image already stands in the text, so the run's symbol name must not be inserted
            // as words too.
            continue;
        }
        }
        cursor.insertText(QString::fromStdString(run.text), format);
    }
    // New content may need another height, so the layout is told to ask again before the repaint.
    updateGeometry();
    update();
}

int HelpRichText::heightForWidth(int width) const {
    document_->setTextWidth(std::max(1, width));
    return static_cast<int>(std::ceil(document_->size().height()));
}

QSize HelpRichText::sizeHint() const {
    // A width of -1 turns wrapping off, so the ideal width is that of the longest unwrapped line.
    // It is rounded up so that this line still fits when the height is measured.
    document_->setTextWidth(-1);
    const int ideal = static_cast<int>(std::ceil(document_->idealWidth()));
    return {ideal, heightForWidth(ideal)};
}

QSize HelpRichText::minimumSizeHint() const { return {0, QFontMetrics(toQFont(baseFont_)).height()}; }

void HelpRichText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A size query may have left the document at another width, so it is laid out for the real one
    // before drawing.
    document_->setTextWidth(width());
    document_->drawContents(&painter);
}

} // namespace cadenzio
