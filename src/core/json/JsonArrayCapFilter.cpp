/*
 * Decides for each value that begins or ends whether its event reaches the builder, by counting
 * open containers instead of keeping a stack. The dropped state is tested first, then the off-path
 * one, then the capped array, and keepsEnd() follows the same order as keeps(). Starts and ends
 * must arrive balanced, since each end undoes the count its start raised.
 */
#include "core/json/JsonArrayCapFilter.hpp"

namespace cadenzio {

bool JsonArrayCapFilter::keeps(Begins begins) {
    const bool opens = begins != Begins::scalar;
    if (dropping_ > 0) {
        if (opens) ++dropping_;
        return false;
    }
    if (offPath_ > 0) {
        if (opens) ++offPath_;
        return true;
    }
    if (inCappedArray_) {
        // With a cap of 2 the third element lands here; if it is a container, its own end brings
        // dropping_ back to 0.
        if (elements_ == cap_.maxElements) {
            if (opens) dropping_ = 1;
            return false;
        }
        ++elements_;
        if (opens) ++offPath_;
        return true;
    }
    // The top-level value, or a member of an object on the path.
    const bool onPath = pathObjects_ == 0 || keyOnPath_;
    if (!opens) return true;
    if (onPath && pathObjects_ == cap_.path.size() && begins == Begins::array) {
        inCappedArray_ = true;
        elements_ = 0;
    } else if (onPath && pathObjects_ < cap_.path.size() && begins == Begins::object) {
        ++pathObjects_;
    } else {
        ++offPath_;
    }
    return true;
}

bool JsonArrayCapFilter::key(std::string& key) {
    if (dropping_ > 0) return true;
    if (offPath_ == 0 && !inCappedArray_) keyOnPath_ = key == cap_.path[pathObjects_ - 1];
    return builder_.key(key);
}

bool JsonArrayCapFilter::keepsEnd() {
    if (dropping_ > 0) {
        --dropping_;
        return false;
    }
    if (offPath_ > 0) {
        --offPath_;
    } else if (inCappedArray_) {
        inCappedArray_ = false;
    } else {
        --pathObjects_;
    }
    return true;
}

} // namespace cadenzio
