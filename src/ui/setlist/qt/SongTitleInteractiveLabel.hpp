// The title of a song on a setlist tile: up to two lines in the label's own
// semibold font and text colour, wrapped at words and cut off with "…". A single
// click selects the song, a double or right click opens an inline editor over the
// title (Return or leaving it commits, Escape abandons). What it reports comes
// from SongTitleLabelState; while editing, clicks go to the editor.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/setlist/SongTitleLabelState.hpp"

#include <QWidget>

class QLineEdit;

namespace cadenzio {

class SongTitleInteractiveLabel final : public QWidget {
    Q_OBJECT
public:
    /// The small system size plus one point, semibold.
    static constexpr DrawFont font{12, DrawFont::Weight::semibold};
    static constexpr double minimumHeight = 22;

    explicit SongTitleInteractiveLabel(QWidget* parent = nullptr);

    /// The caller's title and the latest closures; the typed text stays while editing.
    void setTitle(std::string title, SongTitleLabelState::Callbacks callbacks);
    /// The label's drawing strength (a skipped entry is dimmed).
    void setOpacity(double opacity);

    const SongTitleLabelState& state() const { return state_; }
    QLineEdit* editor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Editor;

    /// Shows or hides the editor to match the state after an event.
    void syncEditor();

    SongTitleLabelState state_;
    QLineEdit* editor_ = nullptr;
    double opacity_ = 1;
};

} // namespace cadenzio
