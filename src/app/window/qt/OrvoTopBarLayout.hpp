// The top bar's row: its parts side by side, each as wide as it asks and as high
// as the bar, and one gap that takes the room they leave and puts the parts after
// it at the row's end. Where the row is too narrow, the parts named give way
// first, in their order, each down to the width set for it (the playlist's name
// before a file message); then the others, from the last, and last the named
// ones again, in their order, each down to its least width. Room left over
// widens one part up to its most before the gap takes it. Hidden parts take no
// room.
#pragma once

#include <QLayout>

#include <cstddef>
#include <functional>
#include <vector>

namespace cadenzio {

class OrvoTopBarLayout final : public QLayout {
    Q_OBJECT
public:
    explicit OrvoTopBarLayout(QWidget* parent);
    ~OrvoTopBarLayout() override;

    /// Where the room the parts leave goes: the parts added after it stand at the end.
    void addGap();
    struct GivingWay {
        QWidget* part;
        /// The width it gives way down to; its least width when none is answered.
        std::function<int()> downTo{};
    };
    /// The parts that give way first, in this order.
    void setGivingWay(std::vector<GivingWay> order);
    /// The part that takes the room left over, up to its most width.
    void setWidening(QWidget* part);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Widths {
        /// Of every part, 0 for a hidden one.
        std::vector<int> parts;
        int gap = 0;
    };
    /// The widths in a row of `width` inside the margins.
    Widths widthsIn(int width) const;
    bool isShown(std::size_t index) const { return !items_[index]->isEmpty(); }
    /// The whole row's size from every shown part's `size` and the spacing between them.
    template <class PartSize>
    QSize rowSize(PartSize size) const;

    std::vector<QLayoutItem*> items_;
    /// The index of the first part after the gap.
    std::size_t gapAt_ = 0;
    std::vector<GivingWay> givingWay_;
    QWidget* widening_ = nullptr;
};

} // namespace cadenzio
