// One playlist in the library's list: its icon, its name (or, while renamed, a
// field that reports every edit), its song count and running time, and the
// buttons of a hovered or renamed row, on a rounded background that marks the
// playlist being played.
#pragma once

#include "ui/library/PlaylistLibraryContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QToolButton;

namespace cadenzio {

class LibrarySymbolView;

class PlaylistRowView final : public QWidget {
    Q_OBJECT
public:
    struct Reports {
        std::function<void(const Uuid&)> onClick;
        std::function<void(const Uuid&)> onEnter;
        std::function<void(const Uuid&)> onLeave;
        std::function<void(const Uuid&, PlaylistRowContent::ButtonKind)> onButton;
        std::function<void(const Uuid&, const std::string&)> onRenameEdit;
        std::function<void(const Uuid&)> onRenameSubmit;
    };

    explicit PlaylistRowView(Reports reports, QWidget* parent = nullptr);

    /// `focusRename`: the rename field should hold the keyboard focus.
    void setContent(const PlaylistRowContent& content, const std::string& renamePlaceholder, bool focusRename,
                    const DesignTokens& tokens);
    const PlaylistRowContent& content() const { return content_; }

    QLineEdit* renameField() const { return renameField_; }
    QToolButton* button(PlaylistRowContent::ButtonKind kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Reports reports_;
    PlaylistRowContent content_;
    bool pressed_ = false;
    LibrarySymbolView* icon_;
    QLabel* name_;
    QLineEdit* renameField_;
    QLabel* subtitle_;
    std::map<PlaylistRowContent::ButtonKind, QToolButton*> buttons_;
};

} // namespace cadenzio
