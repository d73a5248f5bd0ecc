/*
 * Moves a held document forward patch by patch, leaving it and its revision alone when a patch
 * does not fit.
 */
#include "core/replication/ShowReplica.hpp"

#include "core/replication/ShowReplication.hpp"

#include <utility>

namespace cadenzio {

void ShowReplica::receive(ShowSnapshot snapshot) {
    document_ = std::move(snapshot.document);
    revision_ = snapshot.revision;
}

ShowReplica::PatchResult ShowReplica::receive(const ShowPatch& patch) {
    if (!document_) return PatchResult::needsResync;
    // Tested before the base revision, so that a late patch is not taken for a gap: at revision 5,
    // a patch from 4 to 5 is ignored, while one from 6 to 7 needs a snapshot.
    if (revision_ >= patch.revision) return PatchResult::ignored;
    // Apply leaves the document untouched when it fails.
    if (revision_ != patch.baseRevision || !ShowReplication::apply(patch, *document_)) return PatchResult::needsResync;
    revision_ = patch.revision;
    return PatchResult::applied;
}

} // namespace cadenzio
