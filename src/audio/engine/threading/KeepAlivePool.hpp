// Keeps a reference to every object the control thread hands to the render
// thread (documents, loaded songs, their MIDI players), so that when the render
// thread lets go of one it never drops the last reference and never frees
// memory. The control thread takes out the objects nobody else holds any more
// and hands them to a thread that may take its time releasing them.
//
// Control thread only. An object whose only owner is the pool cannot gain a new
// one (every copy comes from an existing owner), so a count of 1 is final.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace cadenzio {

class KeepAlivePool final {
public:
    template <class T>
    const std::shared_ptr<T>& retain(const std::shared_ptr<T>& object) {
        if (object) objects_.push_back(object);
        return object;
    }
    /// Takes out what only the pool still holds; the caller owns it from then on.
    std::vector<std::shared_ptr<const void>> takeUnused();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<std::shared_ptr<const void>> objects_;
};

} // namespace cadenzio
