// The lane of a video track: its thumbnail frames side by side from the left
// edge (VideoFilmstripLayout), each scaled to fill its cell and cut to it, drawn
// faded and greyed when dimmed. Without frames it draws nothing and takes the
// space it is given. With many frames the row runs past the lane's width: the
// widget is then as wide as the row.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"
#include "ui/timeline/VideoFilmstripLayout.hpp"

#include <QImage>
#include <QWidget>

#include <vector>

namespace cadenzio {

class VideoFilmstripLaneView final : public QWidget {
    Q_OBJECT
public:
    explicit VideoFilmstripLaneView(QWidget* parent = nullptr);

    /// The frames left to right, the lane's size and whether to dim it.
    void setFilmstrip(std::vector<QImage> frames, ViewSize size, bool dimmed);
    VideoFilmstripLayout layout() const { return {size_, frames_.size()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QImage> frames_;
    ViewSize size_;
    bool dimmed_ = false;
};

} // namespace cadenzio
