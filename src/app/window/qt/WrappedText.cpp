/*
 * Lays out a string with TextBlock in the widget's own font, works out the sizes to ask for and
 * paints the lines centred in height. Painting, heightForWidth and shownText all read the block
 * from lines(), so the height asked for belongs to the same lines that are painted. The size hint
 * builds on wholeWidth. The cached results are not checked against the text, so setText has to
 * clear them.
 */
#include "app/window/qt/WrappedText.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>
#include <vector>

namespace cadenzio {

namespace {

/// The measures of the widget's own font, the only font its lines are set in.
class FontMeasures final : public TextMetrics {
public:
    explicit FontMeasures(const QFont& font) : metrics_(font) {}

    // The DrawFont is ignored, which is why the code below can pass an empty one.
    double width(std::string_view text, const DrawFont&) override {
        return metrics_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    Line line(const DrawFont&) override { return {metrics_.ascent(), metrics_.descent()}; }

private:
    QFontMetricsF metrics_;
};

// Rounds up so that a fractional length still has room: 40.2 becomes 41.
int whole(double length) { return static_cast<int>(std::ceil(length)); }

/// The text's sentences: each ends where a full stop is followed by a space.
std::vector<std::string_view> sentencesOf(std::string_view text) {
    // The full stop stays with its sentence and the space is dropped: "One. Two. Three" gives
    // "One.", "Two." and "Three". An empty text gives one empty sentence. The views point into
    // `text`, which must outlive them.
    std::vector<std::string_view> sentences;
    std::size_t start = 0;
    for (std::size_t stop = text.find(". "); stop != std::string_view::npos; stop = text.find(". ", start)) {
        sentences.push_back(text.substr(start, stop + 1 - start));
        start = stop + 2;
    }
    sentences.push_back(text.substr(start));
    return sentences;
}

} // namespace

WrappedText::WrappedText(QFont font, int maxLines, int readableWidth, QWidget* parent)
    : QWidget(parent), maxLines_(maxLines), readableWidth_(readableWidth) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    lines_.reset();
    wholeWidth_.reset();
    sizeHint_.reset();
    // The size hints may have changed with the text, so the layout has to ask for them again;
    // update() alone would only repaint.
    updateGeometry();
    update();
}

void WrappedText::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

double WrappedText::oneLineWidth(TextMetrics& measures) const {
    return TextBlock::make(text_, DrawFont{}, std::numeric_limits<double>::infinity(), measures).width;
}

const TextBlock& WrappedText::lines(int width) const {
    // Only one width is kept. Asking for another replaces the block, so a reference returned
    // earlier must not be used after that.
    if (!lines_ || lines_->first != width) lines_.emplace(width, shortenedLines(width));
    return lines_->second;
}

TextBlock WrappedText::shortenedLines(int width) const {
    FontMeasures measures(font());
    TextBlock uncut = TextBlock::make(text_, DrawFont{}, width, measures, maxLines_);
    const std::vector<std::string_view> sentences = sentencesOf(text_);
    // With a single sentence there is no other to spare, so the cut TextBlock made stands.
    if (!uncut.isCut || sentences.size() < 2) return uncut;
    // The longest sentences give way first: those cut are each cut to one line of
    // at most `longest`, the widest at which the text fits (found by halving), and
    // the others read whole; only when that cannot fit is the next longest cut too.
    std::vector<double> widths;
    for (const std::string_view sentence : sentences) widths.push_back(measures.width(sentence, DrawFont{}));
    std::vector<std::size_t> longestFirst(sentences.size());
    std::iota(longestFirst.begin(), longestFirst.end(), 0);
    // Stable, so of two equally wide sentences the earlier one is cut first.
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [&](std::size_t one, std::size_t other) { return widths[one] > widths[other]; });
    std::vector<bool> isCut(sentences.size(), false);
    for (const std::size_t next : longestFirst) {
        isCut[next] = true;
        // Joins the text again with each marked sentence elided to `longest`, and lays it out to
        // see whether it fits.
        const auto cutTo = [&](double longest) {
            std::string shortened;
            for (std::size_t index = 0; index < sentences.size(); ++index)
                shortened += (index == 0 ? "" : " ") +
                             (isCut[index] ? TextBlock::elided(sentences[index], DrawFont{}, longest, measures)
                                           : std::string(sentences[index]));
            return TextBlock::make(shortened, DrawFont{}, width, measures, maxLines_);
        };
        // If the text does not fit even with the marked sentences cut to nothing, no wider cut
        // would help, so the next longest is marked too.
        if (cutTo(0).isCut) continue;
        // `fits` is known to fit throughout: 0 has just been tried, and `middle` replaces it only
        // after fitting. For a sentence 300 wide the first try is 150, then 75 or 225, and nine
        // halvings bring the two ends within 1.
        double fits = 0, tooLong = widths[next];
        while (tooLong - fits > 1) {
            const double middle = (fits + tooLong) / 2;
            (cutTo(middle).isCut ? tooLong : fits) = middle;
        }
        return cutTo(fits);
    }
    // Reached when cutting every sentence was not enough.
    return uncut;
}

QString WrappedText::shownText() const {
    QStringList shown;
    for (const std::string& line : lines(width()).lines) shown << QString::fromStdString(line);
    return shown.join('\n');
}

int WrappedText::heightForWidth(int width) const { return whole(lines(width).height()); }

std::optional<int> WrappedText::wholeWidth() const {
    // The outer optional tells whether the answer has been worked out, the inner one whether such
    // a width exists, so a text that never fits is not measured again.
    if (!wholeWidth_) {
        FontMeasures measures(font());
        const double most = maximumWidth();
        if (TextBlock::make(text_, DrawFont{}, most, measures, maxLines_).isCut) {
            // Assigning std::nullopt would empty the outer optional instead, and the return below
            // needs it filled.
            wholeWidth_.emplace(std::nullopt);
        } else {
            // Found by halving.
            double fits = std::min(oneLineWidth(measures), most), tooNarrow = 0;
            while (fits - tooNarrow > 1) {
                const double middle = (fits + tooNarrow) / 2;
                (TextBlock::make(text_, DrawFont{}, middle, measures, maxLines_).isCut ? tooNarrow : fits) = middle;
            }
            wholeWidth_.emplace(whole(fits));
        }
    }
    return *wholeWidth_;
}

QSize WrappedText::sizeHint() const {
    if (!sizeHint_) {
        FontMeasures measures(font());
        const int readable = whole(std::min(oneLineWidth(measures), static_cast<double>(readableWidth_)));
        // With a readable width of 320, a text 200 wide on one line asks for 200 and one of 900
        // for at least 320; if the latter needs 410 to read whole in its lines, it asks for 410.
        const int width = std::max(wholeWidth().value_or(0), readable);
        sizeHint_ = QSize(width, heightForWidth(width));
    }
    return *sizeHint_;
}

QSize WrappedText::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    // Room for an ellipsis on one line, or less when the text itself asks for less.
    return {std::min(sizeHint().width(), whole(metrics.horizontalAdvance(QStringLiteral("…")))),
            whole(metrics.height())};
}

void WrappedText::paintEvent(QPaintEvent*) {
    const TextBlock& block = lines(width());
    QPainter painter(this);
    painter.setPen(toQColor(color_));
    // Centred in the height it is given.
    double baseline = (height() - block.height()) / 2 + block.line.ascent;
    for (const std::string& line : block.lines) {
        painter.drawText(QPointF(0, baseline), QString::fromStdString(line));
        baseline += block.line.height();
    }
}

} // namespace cadenzio
