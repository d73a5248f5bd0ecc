// The header of a lane row, 300 pt wide: the number button, the colour bar, the
// name column (the name or its rename field, the tag line and the caption line),
// the skip button and the song's gain fader, on the header's background. A drag
// that starts on the header's own area (not on a button or the fader) reports a
// reorder drag through the row's hooks. What it shows and does is the row
// state's and OrvoLaneHeaderLook's.
#pragma once

#include "ui/lanes/OrvoLaneHeaderLook.hpp"
#include "ui/lanes/OrvoLaneRowState.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace cadenzio {

class VolumeFaderControl;

class OrvoLaneHeaderView final : public QWidget {
    Q_OBJECT

public:
    OrvoLaneHeaderView(OrvoLaneRowState& state, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    /// The row's inputs or state changed.
    void refresh();

    QAbstractButton* numberButton() const;
    QAbstractButton* skipButton() const;
    QWidget* nameColumn() const;
    QWidget* titleLine() const;
    QWidget* tagLine() const;
    QWidget* captionLine() const;
    QLineEdit* nameField() const;
    VolumeFaderControl* fader() const { return fader_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class TextLine;
    class NameColumn;
    class NameField;
    class NumberButton;
    class SkipButton;

    void layOut();
    void layOutNameColumn();
    void makeFader();

    OrvoLaneRowState& state_;
    DesignTokens tokens_;
    /// The look of the latest refresh.
    OrvoLaneHeaderLook look_;
    NumberButton* numberButton_;
    NameColumn* nameColumn_;
    TextLine* titleLine_;
    NameField* nameField_;
    TextLine* tagLine_;
    TextLine* captionLine_;
    SkipButton* skipButton_;
    VolumeFaderControl* fader_ = nullptr;
    int faderIndex_ = -1;
    bool wasRenaming_ = false;
};

} // namespace cadenzio
