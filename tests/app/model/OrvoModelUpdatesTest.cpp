// The update driver is busy exactly while the model's transport plays or is
// paused, with the real engine and no sound card.
#include "app/model/OrvoModel.hpp"
#include "app/model/support/ModelRig.hpp"
#include "app/updates/OrvoUpdater.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using testing::ModelRig;

TEST(OrvoModelUpdates, TheUpdaterIsBusyWhilePlayingAndPausedAndFreeOnceStopped) {
    // The updater is put into the rig before the start, so that the model has it from its first
    // heartbeat.
    ModelRig rig;
    UpdaterConfiguration configuration;
    configuration.settings = SettingsStore::inMemory();
    rig.updater = std::make_shared<OrvoUpdater>(std::move(configuration));
    std::vector<bool> busy;
    // Only changes of the busy property are recorded, in the order they are reported, so the list
    // at the end shows repeated reports as well.
    rig.updater->setOnChange([&](OrvoUpdater::Property property) {
        if (property == OrvoUpdater::Property::isBusy) busy.push_back(rig.updater->isBusy());
    });
    rig.writeLibrary({30});
    OrvoModel& model = rig.start();
    rig.awaitDecodes();
    EXPECT_FALSE(rig.updater->isBusy());

    struct Step {
        std::function<void()> act;
        TransportState state;
        bool busy;
    };
    // The steps build on each other: the same toggle plays, pauses and resumes depending on the
    // state the step before left. The stop comes in as a remote command.
    const std::vector<Step> steps{
        {[&] { model.togglePlayPause(); }, TransportState::playing, true},
        {[&] { model.togglePlayPause(); }, TransportState::paused, true},
        {[&] { model.togglePlayPause(); }, TransportState::playing, true},
        {[&] { model.handleRemote(TransportCommand::Stop{}); }, TransportState::stopped, false},
    };
    for (const Step& step : steps) {
        step.act();
        rig.tick(2);
        ASSERT_EQ(model.snapshot().state, step.state);
        EXPECT_EQ(rig.updater->isBusy(), step.busy) << rawValue(step.state);
    }
    // Four steps but only two changes: pausing and resuming in between leave the updater busy and
    // report nothing.
    EXPECT_EQ(busy, (std::vector<bool>{true, false})) << "busy from the first play to the stop";
}

} // namespace
} // namespace cadenzio
