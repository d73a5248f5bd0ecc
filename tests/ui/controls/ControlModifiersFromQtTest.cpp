/*
 * Checks how controlModifiers reads Qt's keyboard modifiers: Ctrl and Alt, alone or together, give
 * the one option flag, Shift gives shift, and Meta and the keypad flag leave no trace.
 */
#include "ui/controls/qt/ControlModifiersFromQt.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(ControlModifiersFromQtTest, CtrlOrAnAltThatArrivesIsTheFineAndUnityKey) {
    struct Case {
        Qt::KeyboardModifiers keys;
        ControlModifiers read;
    };
    const Case cases[] = {
        {Qt::NoModifier, {}},
        {Qt::ControlModifier, {.option = true}},
        {Qt::AltModifier, {.option = true}},
        {Qt::ControlModifier | Qt::AltModifier, {.option = true}},
        {Qt::ShiftModifier, {.shift = true}},
        {Qt::ControlModifier | Qt::ShiftModifier, {.option = true, .shift = true}},
        {Qt::MetaModifier | Qt::KeypadModifier, {}},
    };
    // Qt's flags are printed as a number to tell which row failed.
    for (const Case& testCase : cases)
        EXPECT_EQ(controlModifiers(testCase.keys), testCase.read) << testCase.keys.toInt();
}

} // namespace
} // namespace cadenzio
