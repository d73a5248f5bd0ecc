/*
 * Checks the revision numbers that keep a sender and its receivers in step. ShowReplicator holds
 * the last document that brought a carried change and makes a patch from it to the next one.
 * ShowReplica applies a patch only when the patch's base is the revision it holds; it ignores
 * older ones and asks for a resync when it lacks what the patch builds on. A snapshot answers that
 * request, and the last test runs the two classes against each other.
 */
#include "core/replication/ShowReplica.hpp"
#include "core/replication/ShowReplication.hpp"
#include "core/replication/ShowReplicator.hpp"

#include "ReplicationFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using namespace testing;
using Result = ShowReplica::PatchResult;

// Works on its own copy and needs at least one song. The title is part of the song header, so a
// new title yields a patch.
ShowDocument retitled(ShowDocument document, std::string title) {
    document.songs[0].title = std::move(title);
    return document;
}

TEST(ShowReplicator, NumbersOnlyDocumentsWithACarriedChange) {
    ShowReplicator replicator;
    EXPECT_FALSE(replicator.snapshot().has_value());
    EXPECT_EQ(replicator.revision(), 0);

    const ShowDocument first = fixtureDocument();
    EXPECT_EQ(replicator.update(first), std::nullopt) << "the first document makes no patch";
    EXPECT_EQ(replicator.revision(), 1);
    EXPECT_EQ(replicator.update(first), std::nullopt);
    EXPECT_EQ(replicator.revision(), 1);

    const ShowDocument second = retitled(first, "Second");
    const auto patch = replicator.update(second);
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(patch->baseRevision, 1);
    EXPECT_EQ(patch->revision, 2);
    EXPECT_EQ(replicator.revision(), 2);
    ASSERT_TRUE(replicator.snapshot().has_value());
    EXPECT_EQ(replicator.snapshot()->revision, 2);
    EXPECT_TRUE(sameDocument(replicator.snapshot()->document, second));
}

TEST(ShowReplicator, KeepsTheEarlierDocumentWhenOnlyAFadeChanged) {
    ShowReplicator replicator;
    const ShowDocument first = fixtureDocument();
    replicator.update(first);
    ShowDocument faded = first;
    faded.songs[0].fadeInSeconds = 8;
    // A fade is not carried, so the faded document is not stored at all: a snapshot still shows
    // the earlier fade under revision 1.
    EXPECT_EQ(replicator.update(faded), std::nullopt);
    EXPECT_EQ(replicator.snapshot()->revision, 1);
    EXPECT_EQ(replicator.snapshot()->document.songs[0].fadeInSeconds, first.songs[0].fadeInSeconds);
}

/// A replica at `revision` holding the fixture document.
ShowReplica replicaAt(std::int64_t revision) {
    ShowReplica replica;
    replica.receive(ShowSnapshot{revision, fixtureDocument()});
    return replica;
}

// The title must differ from the fixture's "Song 1"; otherwise makePatch gives nothing and value()
// throws.
ShowPatch patchFrom(std::int64_t base, const std::string& title) {
    const ShowDocument document = fixtureDocument();
    return ShowReplication::makePatch(document, retitled(document, title), base).value();
}

TEST(ShowReplica, FollowsOnlyThePatchFromItsOwnRevision) {
    ShowReplica empty;
    // Base 0 is no exception for a replica without a document, as there is nothing to apply the
    // patch to.
    EXPECT_EQ(empty.receive(patchFrom(0, "A")), Result::needsResync);
    EXPECT_EQ(empty.receive(patchFrom(5, "A")), Result::needsResync);
    EXPECT_FALSE(empty.document().has_value());

    ShowReplica replica = replicaAt(5);
    // The steps share one replica, so their order matters: base 6 is refused at revision 5 but
    // applied once base 5 has led to 6. Each patch is made from the fixture and not from the
    // replica's current copy, which works because a change carries the entire header and replaces
    // whatever title is there.
    const struct {
        ShowPatch patch;
        Result result;
        std::int64_t revision;
        std::string_view title;
    } steps[] = {
        {patchFrom(6, "Missed"), Result::needsResync, 5, "Song 1"},
        {patchFrom(5, "Six"), Result::applied, 6, "Six"},
        {patchFrom(5, "Six again"), Result::ignored, 6, "Six"},
        {patchFrom(4, "Old"), Result::ignored, 6, "Six"},
        {patchFrom(2, "Older, other base"), Result::ignored, 6, "Six"},
        {patchFrom(6, "Seven"), Result::applied, 7, "Seven"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.patch.songChanges[0].header.title);
        EXPECT_EQ(replica.receive(step.patch), step.result);
        EXPECT_EQ(replica.revision(), step.revision);
        EXPECT_EQ(replica.document()->songs[0].title, step.title);
    }
}

TEST(ShowReplica, AsksForASnapshotWhenThePatchNeedsATrackItLacks) {
    ShowReplica replica = replicaAt(5);
    ShowPatch patch = patchFrom(5, "New");
    // The base fits, but no upsert supplies track 999, so the refusal comes from applying the
    // patch. Revision and document must both stay as they were.
    patch.songChanges[0].trackOrder.push_back(testId(999));
    EXPECT_EQ(replica.receive(patch), Result::needsResync);
    EXPECT_EQ(replica.revision(), 5);
    EXPECT_TRUE(sameDocument(*replica.document(), fixtureDocument()));
}

TEST(ShowReplica, ASnapshotReplacesTheCopyEvenAtAnOlderRevision) {
    ShowReplica replica = replicaAt(6);
    ShowDocument other = fixtureDocument();
    other.songs.pop_back();
    // A snapshot's revision is not compared with the one held, so 3 replaces 6.
    replica.receive(ShowSnapshot{3, other});
    EXPECT_EQ(replica.revision(), 3);
    EXPECT_TRUE(sameDocument(*replica.document(), other));
}

TEST(ShowReplication, ADeviceThatJoinsEarlyResyncsAndThenFollowsTheMaster) {
    ShowReplicator master;
    ShowReplica device;
    EXPECT_FALSE(master.snapshot().has_value()) << "nothing to send before the first document";
    EXPECT_EQ(master.update(fixtureDocument()), std::nullopt);

    ShowDocument document = fixtureDocument();
    document.songs[1].tracks[0].mix.isMuted = true;
    const auto patch = master.update(document);
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(device.receive(*patch), Result::needsResync);
    // The refused patch led to revision 2, and the snapshot already includes its muted track; the
    // next patch therefore starts from 2.
    device.receive(*master.snapshot());
    EXPECT_EQ(device.revision(), 2);

    for (const std::string title : {"Three", "Four"}) {
        document = retitled(document, title);
        EXPECT_EQ(device.receive(master.update(document).value()), Result::applied);
    }
    EXPECT_EQ(device.revision(), 4);
    ShowDocument expected = document;
    // Only the first song was retitled, so only that one was rebuilt from a header and lost its
    // uncarried fields. The others still stand as the snapshot brought them.
    expected.songs[0] = withUncarriedFieldsReset(expected.songs[0]);
    EXPECT_TRUE(sameDocument(*device.document(), expected));
}

} // namespace
} // namespace cadenzio
