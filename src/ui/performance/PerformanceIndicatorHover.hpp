// The hover state of the performance indicator: resting the pointer on it for
// half a second opens the details panel; leaving closes it at once. The delayed
// opening checks only whether the pointer is over the indicator when it runs.
#pragma once

#include "ui/controls/MainQueuePost.hpp"

#include <functional>

namespace cadenzio {

class PerformanceIndicatorHover {
public:
    static constexpr double openDelaySeconds = 0.5;

    explicit PerformanceIndicatorHover(MainQueuePost post) : post_(std::move(post)) {}

    bool isHovering() const { return isHovering_; }
    bool showsDetails() const { return showsDetails_; }
    /// Called whenever the details open or close.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    void entered();
    void left();

private:
    void changed();

    MainQueuePost post_;
    std::function<void()> onChange_;
    bool isHovering_ = false;
    bool showsDetails_ = false;
};

} // namespace cadenzio
