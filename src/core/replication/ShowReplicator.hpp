// The master's side of show replication: numbers the documents it publishes and
// turns each new one into a patch against the last one stored. Kept by the sync
// server on its queue; a plain value without locks.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/replication/ShowPatch.hpp"
#include "core/replication/ShowSnapshot.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio {

class ShowReplicator {
public:
    /// Revision of `document()`; 0 before the first document.
    std::int64_t revision() const { return revision_; }
    const std::optional<ShowDocument>& document() const { return document_; }

    /// The stored document at its revision; none before the first document.
    std::optional<ShowSnapshot> snapshot() const;

    /// Takes a newly published document and gives the patch to send. The first
    /// document gives none (it becomes revision 1). A document that differs in
    /// nothing a patch carries gives none and is not stored, so the snapshot keeps
    /// the earlier one.
    std::optional<ShowPatch> update(ShowDocument document);

private:
    std::int64_t revision_ = 0;
    std::optional<ShowDocument> document_;
};

} // namespace cadenzio
