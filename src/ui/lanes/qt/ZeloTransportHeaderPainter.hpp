// Paints the transport header as its layout places it: its shapes (the issue
// chip, the buttons' plates and symbols), then every text. The header has no
// background of its own.
#pragma once

#include "ui/lanes/ZeloTransportHeaderLayout.hpp"

class QPainter;

namespace cadenzio {

void paintTransportHeader(QPainter& painter, const ZeloTransportHeaderLayout& layout);

} // namespace cadenzio
