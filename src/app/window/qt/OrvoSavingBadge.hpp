// The badge at the bottom of the main window while a save (asked for or
// automatic) writes the playlist file: a small spinner and "Saving…" on a
// rounded capsule, centred, over the lanes. The music plays on meanwhile; the
// badge offers nothing to click.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

namespace cadenzio {

class ActivitySpinner;

class OrvoSavingBadge final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 6;
    /// Kept clear below the badge within its parent.
    static constexpr int bottomMargin = 16;

    explicit OrvoSavingBadge(QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    /// "Saving…" in the interface language.
    const QString& text() const { return text_; }
    /// Centred at the bottom of the parent, saying it in the interface language.
    void place();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    DesignTokens tokens_;
    ActivitySpinner* spinner_;
};

} // namespace cadenzio
