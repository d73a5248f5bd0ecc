// A marked-up help text drawn as one wrapping run: plain and bold text in the
// caller's colour, symbols and code in the accent colour, a base font chosen by
// the caller, 3 pt between lines. It fills the width it is given from the
// leading edge and is as high as its lines need; it is never cut.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QWidget>

#include <memory>
#include <string>

class QTextDocument;

namespace cadenzio {

class HelpRichText final : public QWidget {
    Q_OBJECT

public:
    HelpRichText(std::string source, DrawFont baseFont, const RgbaColor& textColor, const DesignTokens& tokens,
                 QWidget* parent = nullptr);
    ~HelpRichText() override;

    void setSource(std::string source);
    void setTextColor(const RgbaColor& color);
    void setTokens(const DesignTokens& tokens);

    const std::string& source() const { return source_; }
    /// The laid-out text, for reading what is drawn: one object replacement
    /// character (U+FFFC) stands for each symbol.
    const QTextDocument& document() const { return *document_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    std::string source_;
    DrawFont baseFont_;
    RgbaColor textColor_;
    DesignTokens tokens_;
    std::unique_ptr<QTextDocument> document_;
};

} // namespace cadenzio
