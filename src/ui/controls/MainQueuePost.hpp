// How a control posts work to a later turn of the main thread's event loop,
// optionally after a delay. The Qt side posts through a timer tied to the widget,
// so that work for a widget that has gone is dropped; tests post into a queue of
// their own and run it by hand.
#pragma once

#include <functional>

namespace cadenzio {

using MainQueuePost = std::function<void(double delaySeconds, std::function<void()> work)>;

} // namespace cadenzio
