// What identifies this build beside its version: the build number the build was
// given, else the commit of the checkout it was built from and that commit's date
// ("5885509e12 2025-05-01"); empty when neither is known, as in a build from a
// source archive. Defined in a source file the build writes.
#pragma once

namespace cadenzio::BuildInfo {

extern const char* const buildNumber;

} // namespace cadenzio::BuildInfo
