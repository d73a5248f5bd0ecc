// A track's automation curves and points drawn over its timeline lane, as a
// widget of the lane's size. It takes no mouse input at all: clicks, also on a
// dot, reach the views beneath it (the lane's mouse layer among them).
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/TrackAutomationLaneEditor.hpp"

#include <QWidget>

namespace cadenzio {

class TrackAutomationLaneEditorView final : public QWidget {
    Q_OBJECT

public:
    explicit TrackAutomationLaneEditorView(QWidget* parent = nullptr);

    /// Takes the caller's latest values and sizes the view to the lane.
    void setEditor(const TrackAutomationLaneEditor& editor);
    void setTokens(const DesignTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TrackAutomationLaneEditor editor_;
    DesignTokens tokens_;
};

} // namespace cadenzio
