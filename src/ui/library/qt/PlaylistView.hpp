// One playlist as a plain list in a rounded panel: a header with its name, its
// advance mode and, for a looping Full playlist, the loop mark; then one row per
// song, the one playing now tinted and marked, with the next-song pins where the
// caller allows choosing the next song. A click on a row asks to go to that song,
// a click on a pin to choose or un-choose it; nothing changes until the caller
// passes new values.
#pragma once

#include "ui/library/PlaylistListContent.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace cadenzio {

class LibrarySymbolView;

class PlaylistView final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(std::int64_t)> onTogglePreselectedNext;
        std::function<void(std::int64_t)> onSelectIndex;
    };

    PlaylistView(Callbacks callbacks, PlaylistListValues values, QWidget* parent = nullptr);

    void setValues(PlaylistListValues values);
    void setTokens(const DesignTokens& tokens);

    const PlaylistListContent& content() const { return content_; }
    QAbstractButton* row(std::size_t position) const;
    /// The pin of a row; null when the row shows none.
    QAbstractButton* pin(std::size_t position) const;
    QString modeLabelText() const;

    QSize sizeHint() const override { return {320, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;
    class ModeCapsule;

    void refresh();

    Callbacks callbacks_;
    PlaylistListValues values_;
    PlaylistListContent content_;
    DesignTokens tokens_;
    QLabel* title_;
    ModeCapsule* mode_;
    LibrarySymbolView* loop_;
    QVBoxLayout* rowsLayout_;
    std::vector<Row*> rows_;
};

} // namespace cadenzio
