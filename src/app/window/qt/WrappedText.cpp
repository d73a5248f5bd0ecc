#include "app/window/qt/WrappedText.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace cadenzio {

namespace {

/// The measures of the widget's own font, the only font its lines are set in.
class FontMeasures final : public TextMetrics {
public:
    explicit FontMeasures(const QFont& font) : metrics_(font) {}

    double width(std::string_view text, const DrawFont&) override {
        return metrics_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    Line line(const DrawFont&) override { return {metrics_.ascent(), metrics_.descent()}; }

private:
    QFontMetricsF metrics_;
};

int whole(double length) { return static_cast<int>(std::ceil(length)); }

} // namespace

WrappedText::WrappedText(QFont font, int maxLines, QWidget* parent) : QWidget(parent), maxLines_(maxLines) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void WrappedText::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

TextBlock WrappedText::lines(int width) const {
    FontMeasures measures(font());
    return TextBlock::make(text_, DrawFont{}, width, measures, maxLines_);
}

QString WrappedText::shownText() const {
    QStringList shown;
    for (const std::string& line : lines(width()).lines) shown << QString::fromStdString(line);
    return shown.join('\n');
}

int WrappedText::heightForWidth(int width) const { return whole(lines(width).height()); }

QSize WrappedText::sizeHint() const {
    const TextBlock line = lines(std::numeric_limits<int>::max());
    return {whole(line.width), whole(line.height())};
}

QSize WrappedText::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    return {std::min(sizeHint().width(), whole(metrics.horizontalAdvance(QStringLiteral("…")))),
            whole(metrics.height())};
}

void WrappedText::paintEvent(QPaintEvent*) {
    const TextBlock block = lines(width());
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
