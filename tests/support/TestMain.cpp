// Test entry point. Takes the process locale from the environment, as the Qt
// application does, so that every test runs under the locale CTest sets (a Czech
// one, with a decimal comma) and proves that nothing follows it. Settings live in
// memory, never in the user's files, and the interface language starts as English
// whatever the locale; tests that want Czech set it themselves.
#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"

#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    cadenzio::SettingsStore::setStandard(cadenzio::SettingsStore::inMemory());
    cadenzio::LocTestAccess::reset(nullptr, [] { return std::vector<std::string>{"en"}; });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
