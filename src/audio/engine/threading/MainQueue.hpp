// Where the engine hands work to its owner's main thread: the last step of a song
// preparation, of a next-song preload and of a load the render thread could not
// do itself. The application runs the tasks on its main thread, in the order they
// were posted; any thread may post.
#pragma once

#include <functional>

namespace cadenzio {

class MainQueue {
public:
    virtual ~MainQueue() = default;
    virtual void post(std::function<void()> task) = 0;
};

} // namespace cadenzio
