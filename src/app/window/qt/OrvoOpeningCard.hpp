// The card shown while a playlist file is being opened: a large spinner over
// "Opening <name>…" in the headline style, centred on at most two lines, on a
// rounded card at least 260 pt wide. It offers nothing to click.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <string>

namespace cadenzio {

class ActivitySpinner;

class OrvoOpeningCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 14;
    static constexpr int horizontalPadding = 32;
    static constexpr int verticalPadding = 24;
    static constexpr int minimumWidth = 260;
    static constexpr double cornerRadius = 16;
    static constexpr int maximumLines = 2;
    /// Kept clear on each side of the card within its parent.
    static constexpr int margin = 20;

    explicit OrvoOpeningCard(QWidget* parent = nullptr);

    /// The name of the playlist being opened.
    void setName(const std::string& name);
    void setTokens(const DesignTokens& tokens);
    /// "Opening <name>…" in the interface language.
    const QString& text() const { return text_; }
    /// The text as shown, one entry per line.
    QStringList shownLines() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The widest the text may be: as wide as it is, at most what the parent leaves.
    int textWidth() const;
    QStringList lines(int width) const;

    QString text_;
    DesignTokens tokens_;
    ActivitySpinner* spinner_;
};

} // namespace cadenzio
