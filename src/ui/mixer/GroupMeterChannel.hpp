// The channel half of the key by which the mixer strip row asks its host for the
// level and clip state of one group meter (the other half is the group's id).
#pragma once

namespace cadenzio {

enum class GroupMeterChannel { mono, left, right };

} // namespace cadenzio
