// Test entry point of the suites that paint Qt views. Like the plain entry point it
// runs under the locale CTest sets, with settings in memory and English texts; it
// also makes the QApplication the widgets need, on the offscreen platform unless
// the environment asks for another, and holds the clock that views draw the
// passing of time by, so that a render shows the same phase whenever it is made;
// a test moves that clock where it wants another.
#include "core/localization/Localization.hpp"
#include "core/settings/SettingsStore.hpp"
#include "ui/drawing/ViewClock.hpp"

#include <QApplication>

#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::setlocale(LC_ALL, "");
    cadenzio::SettingsStore::setStandard(cadenzio::SettingsStore::inMemory());
    cadenzio::ViewClock::holdForTesting(1000);
    cadenzio::LocTestAccess::reset(nullptr, [] { return std::vector<std::string>{"en"}; });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
