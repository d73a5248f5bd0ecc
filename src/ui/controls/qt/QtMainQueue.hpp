// Posts a control's delayed work to the Qt event loop, tied to a context object:
// work whose context has been destroyed is dropped.
#pragma once

#include "ui/controls/MainQueuePost.hpp"

#include <QObject>

namespace cadenzio {

MainQueuePost qtMainQueuePost(QObject* context);

} // namespace cadenzio
