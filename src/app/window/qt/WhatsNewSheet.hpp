// The release-notes sheet: "What's new" with the notes' version under it, one
// row per note after a small star, and OK, which is also the Return key's. It
// shows the notes exactly as given (already translated) and asks its owner to
// close it through `onClose`; it never closes itself.
#pragma once

#include "core/reports/WhatsNew.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace cadenzio {

class SymbolView;

class WhatsNewSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;
    static constexpr int inset = 22;
    static constexpr int spacing = 16;
    static constexpr int headingSpacing = 4;
    static constexpr int rowSpacing = 12;
    static constexpr int starSpacing = 10;
    /// The star of a row, at the size of the footnote text style.
    static constexpr int starSize = 11;
    static constexpr double cornerRadius = 10;

    WhatsNewSheet(WhatsNew::Notes notes, std::function<void()> onClose, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    const WhatsNew::Notes& notes() const { return notes_; }

    QLabel* titleLabel() const { return title_; }
    QLabel* versionLabel() const { return version_; }
    const std::vector<QLabel*>& itemLabels() const { return items_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void askToClose();
    void applyTokens();

    WhatsNew::Notes notes_;
    std::function<void()> onClose_;
    DesignTokens tokens_;
    QLabel* title_;
    QLabel* version_;
    std::vector<SymbolView*> stars_;
    std::vector<QLabel*> items_;
    QPushButton* ok_;
};

} // namespace cadenzio
