// The providers of a drop's file URLs: each checks on a worker thread whether its
// URL names a local regular file or folder and answers with its path, or with
// none for anything else (a remote URL, a missing path, a device, a pipe).
#pragma once

#include "ui/lanes/OrvoDroppedFiles.hpp"

#include <vector>

class QMimeData;

namespace cadenzio {

std::vector<OrvoDroppedFiles::Provider> droppedFileProviders(const QMimeData& data);

} // namespace cadenzio
