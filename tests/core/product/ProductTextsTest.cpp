/*
 * Pins short product texts and a few constants: sample rates in kilohertz, version strings with
 * and without a build number, and the audio buffer choices. The version tests mostly pass in their
 * own bundle values, so the results do not depend on how the test program was built.
 */
#include "core/localization/Localization.hpp"
#include "core/preflight/PreflightChecker.hpp"
#include "core/product/AppVersion.hpp"
#include "core/product/CadenzioConstants.hpp"
#include "core/settings/SettingsStore.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace cadenzio {
namespace {

TEST(KilohertzText, WholeOrOneDecimal) {
    // Rounding to one decimal comes before the choice to drop it: 47990 becomes 48.0 and reads
    // "48", while 47900 keeps "47.9".
    const std::pair<double, const char*> cases[] = {
        {48000, "48"}, {44100, "44.1"}, {96000, "96"},   {88200, "88.2"}, {0, "0"},
        {47990, "48"}, {47900, "47.9"}, {192000, "192"}, {22050, "22.1"},
    };
    for (const auto& [hertz, text] : cases) EXPECT_EQ(PreflightChecker::kilohertzText(hertz), text) << hertz;
}

TEST(AppVersion, FallsBackWhenTheBuildGivesNoVersion) {
    // An empty string must count as missing, just like an absent value.
    for (const auto& missing : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        const BundleInfo bundle{missing, missing};
        EXPECT_EQ(AppVersion::current(bundle), "0.61.1");
        EXPECT_EQ(AppVersion::display(bundle), "v0.61.1");
        EXPECT_FALSE(AppVersion::build(bundle));
        EXPECT_EQ(AppVersion::detailed(bundle), "v0.61.1");
    }
}

TEST(AppVersion, DetailedTextInBothLanguages) {
    // Puts the localization on an in-memory settings store and an empty language list before any
    // language is set.
    LocTestAccess::reset(SettingsStore::inMemory(), [] { return std::vector<std::string>{}; });
    const BundleInfo bundle{"1.2.3", "212"};
    Loc::setLanguageForTesting(AppLanguage::english);
    EXPECT_EQ(AppVersion::detailed(bundle), "v1.2.3 (build 212)");
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(AppVersion::detailed(bundle), "v1.2.3 (sestavení 212)");
    LocTestAccess::reset(nullptr, [] { return std::vector<std::string>{}; });
}

TEST(AppVersion, TheBuildSuppliesTheVersion) {
    // Called without a bundle, this expects the same number as the fallback above, so a version
    // change touches both tests.
    EXPECT_EQ(AppVersion::current(), "0.61.1");
    EXPECT_STREQ(AppVersion::orvoMarketing, "0.47.0");
}

TEST(CadenzioConstants, BufferChoicesHoldTheDefault) {
    const auto& choices = CadenzioConstants::selectableAudioBufferFrames;
    // Checks membership only; the position of the default among the choices is free.
    EXPECT_NE(std::find(choices.begin(), choices.end(), CadenzioConstants::defaultAudioBufferFrames), choices.end());
    EXPECT_NE(CadenzioConstants::syncPort, CadenzioConstants::orvoSyncPort);
}

} // namespace
} // namespace cadenzio
