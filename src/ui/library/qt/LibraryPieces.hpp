// Small pieces of the playlist library: the header of a section (title, count
// badge, trailing control), the hint shown in place of an empty list, a symbol in
// one colour, and a symbol as a button icon.
#pragma once

#include "ui/library/PlaylistLibraryContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QIcon>
#include <QWidget>

#include <string>

class QLabel;

namespace cadenzio {

/// A symbol tinted in one colour, as an icon of `side` points.
QIcon symbolIcon(const std::string& symbol, int side, const RgbaColor& color);

/// A symbol of a fixed size in one colour.
class LibrarySymbolView final : public QWidget {
public:
    LibrarySymbolView(int width, int side, QWidget* parent = nullptr);
    void setSymbol(std::string symbol, RgbaColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side_;
    std::string symbol_;
    RgbaColor color_;
};

/// A section's title, its count in a capsule when it has one, and a control at the trailing end.
class LibrarySectionHeaderView final : public QWidget {
public:
    explicit LibrarySectionHeaderView(QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setHeader(const LibrarySectionHeader& header, const DesignTokens& tokens);
    QString title() const;
    /// The badge's text; empty when no count is shown.
    QString countText() const;

private:
    class CountBadge;

    QLabel* title_;
    CountBadge* badge_;
};

/// A text in the middle of a faint rounded box, at least 60 points high.
class LibraryEmptyHintView final : public QWidget {
public:
    explicit LibraryEmptyHintView(QWidget* parent = nullptr);
    void setHint(const std::string& text, const DesignTokens& tokens);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    DesignTokens tokens_;
};

} // namespace cadenzio
