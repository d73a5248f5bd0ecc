// A screenshot block of a help page: the screenshot of the interface language
// scaled to the width with rounded corners and a thin border, and its caption
// below. The file is looked up when the view is made, in the interface language
// only; when it is missing or unreadable only the caption shows.
#pragma once

#include "core/localization/AppLanguage.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class HelpRichText;

class HelpScreenshotView final : public QWidget {
    Q_OBJECT

public:
    /// `caption` is already in the interface language, in the help mark-up.
    HelpScreenshotView(std::string name, std::string caption, const DesignTokens& tokens,
                       const std::vector<std::filesystem::path>& folders, QWidget* parent = nullptr);

    /// The screenshot of that name in that language read from the folders, or
    /// none when there is no such file or it is not an image.
    static std::optional<QImage> image(std::string_view name, AppLanguage language,
                                       const std::vector<std::filesystem::path>& folders);

    /// The image part, or null when the screenshot is missing.
    QWidget* imageView() const { return imageView_; }
    HelpRichText* caption() const { return caption_; }

private:
    QWidget* imageView_ = nullptr;
    HelpRichText* caption_ = nullptr;
};

} // namespace cadenzio
