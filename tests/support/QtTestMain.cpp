// Test entry point of the suites that paint Qt views. Like the plain entry point it
// runs under the locale CTest sets, with settings in memory and English texts; it
// also makes the QApplication the widgets need, on the offscreen platform unless
// the environment asks for another.
#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"

#include <QApplication>

#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::setlocale(LC_ALL, "");
    cadenzio::SettingsStore::setStandard(cadenzio::SettingsStore::inMemory());
    cadenzio::LocTestAccess::reset(nullptr, [] { return std::vector<std::string>{"en"}; });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
