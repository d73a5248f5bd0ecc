// A device's copy of the master's show at a revision: replaced whole by a
// snapshot, moved on by the patch from its own revision, and otherwise in need
// of a fresh snapshot. Kept by the sync client on its queue; a plain value
// without locks.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/replication/ShowPatch.hpp"
#include "core/replication/ShowSnapshot.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio {

class ShowReplica {
public:
    enum class PatchResult {
        applied,     ///< the copy moved on to the patch's revision
        ignored,     ///< the patch was not newer than the copy
        needsResync, ///< the copy cannot follow the patch; it needs a snapshot
    };

    std::int64_t revision() const { return revision_; }
    const std::optional<ShowDocument>& document() const { return document_; }

    /// Takes the snapshot's document and revision, whatever the copy held before.
    void receive(ShowSnapshot snapshot);
    /// Applies a patch from the copy's own revision. An old or repeated patch is
    /// ignored; without a document, after a gap or when the patch needs a song or
    /// track the copy lacks, the copy stays as it was and asks for a snapshot.
    PatchResult receive(const ShowPatch& patch);

private:
    std::int64_t revision_ = 0;
    std::optional<ShowDocument> document_;
};

} // namespace cadenzio
