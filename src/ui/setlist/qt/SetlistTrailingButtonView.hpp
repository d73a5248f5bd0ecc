// One of the three buttons after the setlist's tiles (add song, add pause,
// import songs): a symbol over a caption of up to two lines, on a faint fill
// with a dashed outline.
#pragma once

#include "ui/setlist/SetlistSongTilesState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QAbstractButton>

namespace cadenzio {

class SetlistTrailingButtonView final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SetlistTrailingButtonView(QWidget* parent = nullptr);

    void setButton(const SetlistTrailingButton& button, const DesignTokens& tokens);
    const SetlistTrailingButton& button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetlistTrailingButton button_;
    DesignTokens tokens_;
};

} // namespace cadenzio
