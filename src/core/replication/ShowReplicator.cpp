/*
 * Holds the last stored document and raises its revision by one with each patch it gives out.
 */
#include "core/replication/ShowReplicator.hpp"

#include "core/replication/ShowReplication.hpp"

#include <utility>

namespace cadenzio {

std::optional<ShowSnapshot> ShowReplicator::snapshot() const {
    if (!document_) return std::nullopt;
    return ShowSnapshot{revision_, *document_};
}

std::optional<ShowPatch> ShowReplicator::update(ShowDocument document) {
    if (!document_) {
        document_ = std::move(document);
        revision_ = 1;
        return std::nullopt;
    }
    // Must run before the move below replaces the old document; at revision 1 the patch leads from
    // 1 to 2.
    auto patch = ShowReplication::makePatch(*document_, document, revision_);
    if (!patch) return std::nullopt;
    document_ = std::move(document);
    revision_ = patch->revision;
    return patch;
}

} // namespace cadenzio
