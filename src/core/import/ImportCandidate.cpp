/*
 * Derives the displayed name on each call from the stored file name.
 */
#include "core/import/ImportCandidate.hpp"

#include "core/import/FileNameParts.hpp"

namespace cadenzio {

std::string ImportCandidate::displayName() const { return std::string(FileNameParts::split(fileName).base); }

} // namespace cadenzio
