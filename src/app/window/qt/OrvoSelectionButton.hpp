// A button of the selection bar, drawn as its style says: the title on a rounded
// shape of the kind's colour, dimmed while disabled or held down. The whole shape
// takes clicks.
#pragma once

#include "app/window/OrvoSelectionButtonStyle.hpp"

#include <QAbstractButton>

namespace cadenzio {

class OrvoSelectionButton final : public QAbstractButton {
    Q_OBJECT
public:
    OrvoSelectionButton(OrvoSelectionButtonStyle::Kind kind, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrvoSelectionButtonStyle style_;
    DesignTokens tokens_;
};

} // namespace cadenzio
