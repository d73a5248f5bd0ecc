/*
 * Looks up a screenshot, decodes it and stacks it above its caption. The static lookup yields
 * either a usable image or nothing, and the constructor adds the image widget only in the first
 * case, while the caption is added in both. The image widget derives its height from its width, so
 * the column can give it the right room at any panel width.
 */
#include "ui/help/qt/HelpScreenshotView.hpp"

#include "core/help/HelpRichTextParser.hpp"
#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextStyle.hpp"
#include "ui/help/HelpScreenshots.hpp"
#include "ui/help/qt/HelpRichText.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace cadenzio {
namespace {

constexpr double cornerRadius = 10;

/// The image scaled to the width it is given, keeping its proportions, clipped to
/// rounded corners under a thin border.
class ScreenshotImage final : public QWidget {
public:
    ScreenshotImage(QImage image, const DesignTokens& tokens, QWidget* parent)
        : QWidget(parent), image_(std::move(image)), tokens_(tokens) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // An image of 1200 × 800 at width 400 gives 266.67, rounded to 267. The division is done
        // in floating point to keep the fraction, and the lower bound of 1 prevents dividing by
        // zero for an empty image.
        return static_cast<int>(std::lround(double(width) * image_.height() / std::max(1, image_.width())));
    }
    QSize sizeHint() const override { return {image_.width(), image_.height()}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The height comes from the width rather than from the widget's own height, so spare
        // height stays empty below the image instead of stretching it.
        const QRectF area(QPointF(0, 0), QSizeF(width(), heightForWidth(width())));
        QPainterPath outline;
        outline.addRoundedRect(area, cornerRadius, cornerRadius);
        painter.save();
        painter.setClipPath(outline);
        painter.drawImage(area, image_);
        // Drops the rounded clip before the border is drawn, so that the clip doesn't trim the
        // stroke.
        painter.restore();
        QPainterPath border;
        // A stroke 1 wide reaches half a unit to each side of its path. Moving the path in by 0.5
        // keeps the stroke between 0 and 1, inside the widget, and the radius shrinks by the same
        // 0.5 to follow the image's corners.
        border.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
        painter.strokePath(border, QPen(toQColor(fadedBy(tokens_.borderStrong(), 0.6)), 1));
    }

private:
    QImage image_;
    DesignTokens tokens_;
};

} // namespace

std::optional<QImage> HelpScreenshotView::image(std::string_view name, AppLanguage language,
                                                const std::vector<std::filesystem::path>& folders) {
    const auto file = HelpScreenshots::url(name, language, folders);
    if (!file) return std::nullopt;
    QImageReader reader(QString::fromStdString(file->string()));
    QImage image = reader.read();
    // The reader reports a file it can't decode through a null image, which becomes the same empty
    // result as a missing file.
    if (image.isNull()) return std::nullopt;
    return image;
}

HelpScreenshotView::HelpScreenshotView(std::string name, std::string caption, const DesignTokens& tokens,
                                       const std::vector<std::filesystem::path>& folders, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (auto found = image(name, Loc::language(), folders)) {
        auto* view = new ScreenshotImage(std::move(*found), tokens, this);
        view->setObjectName("screenshot");
        // The caption must be read here, before it is moved into the caption widget below. Its
        // plain reading gives screen readers a name without mark-up.
        view->setAccessibleName(QString::fromStdString(HelpRichTextParser::plainReading(caption)));
        column->addWidget(view);
        imageView_ = view;
    }
    caption_ = new HelpRichText(std::move(caption), DrawFont{TextStyle::caption}, tokens.textSecondary(), tokens, this);
    column->addWidget(caption_);
}

} // namespace cadenzio
