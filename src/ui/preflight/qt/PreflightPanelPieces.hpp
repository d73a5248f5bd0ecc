// The painted pieces the pre-show check panel is built from: a symbol, the card
// and banner backgrounds, the accent buttons, the close button, the fold line of
// the findings that passed and the progress bar. Each paints only what it is
// given: colours, texts and symbols come from PreflightPanelContent.
#pragma once

#include "ui/preflight/PreflightSymbol.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

#include <optional>

namespace cadenzio {

/// The text styles of the panel, as fonts of the system's sans-serif family.
enum class PreflightTextStyle { title2, title3, headline, subheadline, body, callout, caption };
QFont preflightFont(PreflightTextStyle style, QFont::Weight weight = QFont::Normal, bool monospaced = false);

/// A symbol of a fixed size in one colour.
class PreflightSymbolView final : public QWidget {
public:
    PreflightSymbolView(PreflightSymbol symbol, RgbaColor color, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreflightSymbol symbol_;
    RgbaColor color_;
};

/// A rounded background of `fill`, optionally outlined inside its edge and with
/// a severity bar over its leading edge; its children are laid out on it.
class PreflightCardFrame final : public QWidget {
public:
    struct Look {
        RgbaColor fill;
        double radius = 12;
        std::optional<RgbaColor> outline;
        std::optional<RgbaColor> severityBar;
    };
    PreflightCardFrame(Look look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

/// A button drawn as an accent shape with its title (and optional symbol) centred:
/// the full-width start button, or the capsule of a finding's action.
class PreflightAccentButton final : public QAbstractButton {
public:
    enum class Shape { wideRoundedRect, capsule };
    PreflightAccentButton(Shape shape, const QString& title, std::optional<PreflightSymbol> symbol, RgbaColor fill,
                          RgbaColor text, QFont font, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    std::optional<PreflightSymbol> symbol_;
    RgbaColor fill_;
    RgbaColor text_;
};

/// The circular close button of the header.
class PreflightCloseButton final : public QAbstractButton {
public:
    PreflightCloseButton(RgbaColor circle, RgbaColor cross, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RgbaColor circle_;
    RgbaColor cross_;
};

/// The line that folds and unfolds the findings that passed: a disclosure
/// chevron, a symbol and the label.
class PreflightDisclosureButton final : public QAbstractButton {
public:
    PreflightDisclosureButton(const QString& label, bool unfolded, RgbaColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool unfolded_;
    RgbaColor color_;
};

/// A linear progress bar: a track with the done share filled in the tint.
class PreflightProgressBar final : public QWidget {
public:
    PreflightProgressBar(double fraction, RgbaColor track, RgbaColor tint, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {200, 6}; }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
    RgbaColor track_;
    RgbaColor tint_;
};

} // namespace cadenzio
