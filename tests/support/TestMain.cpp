// Test entry point. Takes the process locale from the environment, as the Qt
// application does, so that every test runs under the locale CTest sets
// (a Czech one, with a decimal comma) and proves that nothing follows it.
#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
