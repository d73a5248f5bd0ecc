// The patch sheet's actions as values: "Arrange outputs" lays every group on
// consecutive outputs from the first one, "Clear all" disconnects every group;
// each reports one change per group, in group order. Also the entries of the
// sheet's device picker.
#pragma once

#include "core/model/TrackGroup.hpp"
#include "ui/patch/PatchMatrixLayout.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

/// A sound card the sheet offers.
struct PatchOutputDevice {
    std::string uid;
    std::string name;
    int channels = 0;

    friend bool operator==(const PatchOutputDevice&, const PatchOutputDevice&) = default;
};

/// An entry of the device picker: no uid for "None — edit offline".
struct PatchDeviceChoice {
    std::optional<std::string> uid;
    std::string label;

    friend bool operator==(const PatchDeviceChoice&, const PatchDeviceChoice&) = default;
};

namespace PatchSheetActions {

/// Groups on outputs 1, 2, 3 … in order; channels beyond the last output are unpatched (−1).
std::vector<PatchChange> arrangedInOrder(const std::vector<TrackGroup>& groups, int patchChannelCount);
/// Every group unpatched.
std::vector<PatchChange> clearedAll(const std::vector<TrackGroup>& groups);
/// "None — edit offline", then "<name> (<n> ch)" per device.
std::vector<PatchDeviceChoice> deviceChoices(const std::vector<PatchOutputDevice>& devices);

} // namespace PatchSheetActions

} // namespace cadenzio
