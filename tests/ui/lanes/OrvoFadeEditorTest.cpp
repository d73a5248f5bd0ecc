/*
 * Checks the fade-length editor at two levels: the state object alone, and the Qt widget driven by
 * simulated keys and clicks. Both take their inputs from a recorder whose callbacks store the
 * lengths they receive, so a test acts first and then compares what was recorded. Scope guards
 * switch the interface language and the process locale, which shows that number formatting follows
 * the former and not the latter. The widget tests find their controls by object name, so those
 * names are part of what is tested.
 */
#include "ui/lanes/qt/OrvoFadeEditor.hpp"
#include "ui/lanes/OrvoFadeEditorState.hpp"

#include "core/localization/Localization.hpp"
#include "ui/lanes/DecimalText.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>

namespace cadenzio {
namespace {

// The interface language for one test.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(AppLanguage language) { Loc::setLanguageForTesting(language); }
    // Goes back to English and not to the language set before, so these guards do not nest: the
    // end of an inner one leaves the outer scope in English.
    ~InterfaceLanguage() { Loc::setLanguageForTesting(AppLanguage::english); }
};

// A process locale with a decimal comma, as the suite runs in; set here as well
// so that the test means the same when started by hand.
class CzechProcessLocale {
public:
    // The name returned by setlocale() may be overwritten by the next call, so it is copied into a
    // string before the body changes the locale.
    CzechProcessLocale() : before_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "cs_CZ.UTF-8"); }
    ~CzechProcessLocale() { std::setlocale(LC_ALL, before_.c_str()); }

private:
    std::string before_;
};

TEST(OrvoFadeEditorTest, TypedLengthsReadPointOrCommaWhateverTheProcessLocale) {
    const CzechProcessLocale czech;
    // Where cs_CZ.UTF-8 is not installed, setlocale() fails and leaves the locale as it was. The
    // cases below would then prove nothing about a decimal comma, so the test stops here.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<double> length;
    };
    // Lengths come back in tenths of a second. 2.25 is exact in binary, so it is a true tie and
    // 2.3 shows which way it goes. A negative length is refused even where rounding would give 0,
    // as with -0.04, while -0 is accepted as 0.
    for (const Case& testCase : std::initializer_list<Case>{
             {"2.5", 2.5},
             {"2,5", 2.5},
             {" 1,5\t", 1.5},
             {"\t1.5  ", 1.5},
             {"+3", 3},
             {".5", 0.5},
             {"5.", 5},
             {"1e1", 10},
             {"1000", 600}, // cut to the longest fade
             {"0.04", 0},   // switches the fade off
             {"2.25", 2.3}, // halves away from zero
             {"-0", 0},     // shown as 0.0, not -0.0
             {"1e-400", 0}, // too small to hold: 0
             {"", std::nullopt},
             {"  ", std::nullopt},
             {"abc", std::nullopt},
             {"2.5 s", std::nullopt},
             {"1 5", std::nullopt},
             {"1,5,0", std::nullopt},
             {"-1", std::nullopt},
             {"-0.04", std::nullopt},
             {"inf", std::nullopt},
             {"nan", std::nullopt},
             {"1e400", std::nullopt}, // overflows to infinity
         }) {
        SCOPED_TRACE(testCase.text);
        const std::optional<double> length = OrvoFadeEditorState::typedLength(testCase.text);
        EXPECT_EQ(length, testCase.length);
        // -0.0 compares equal to 0.0, so the comparison above cannot tell them apart; the sign bit
        // has to be checked separately.
        if (length) {
            EXPECT_FALSE(std::signbit(*length));
        }
    }
}

TEST(OrvoFadeEditorTest, ShownNumbersUseTheCommaOnlyInCzech) {
    const CzechProcessLocale czech;
    EXPECT_EQ(displayDecimal(2.5, 1), "2.5");
    // Made halfway through on purpose: the process locale has a comma from the start, so the
    // change from "2.5" to "2,5" can come only from the interface language.
    const InterfaceLanguage language(AppLanguage::czech);
    EXPECT_EQ(displayDecimal(2.5, 1), "2,5");
    EXPECT_EQ(displayDecimal(12.345, 1), "12,3");
}

// What the callbacks of one editor received.
struct Calls {
    std::vector<double> set;
    std::vector<double> setAll;
    int cancels = 0;

    // The callbacks capture this, so the Calls object must stay in place and outlive the state or
    // editor that holds them. The tests declare it first, which means it is destroyed last.
    OrvoFadeEditorState::Inputs inputs(bool isFadeIn, double seconds, int songCount) {
        return {isFadeIn,
                seconds,
                songCount,
                [this](double length) { set.push_back(length); },
                [this](double length) { setAll.push_back(length); },
                [this] { ++cancels; }};
    }
};

TEST(OrvoFadeEditorTest, StateOpensOnTheCurrentLengthAndSetsOnlyValidLengths) {
    Calls calls;
    OrvoFadeEditorState state(calls.inputs(true, 12.345, 1));
    EXPECT_EQ(state.text(), "12.3");
    EXPECT_EQ(state.title(), "Fade-in");
    EXPECT_TRUE(state.canSubmit());
    EXPECT_FALSE(state.canApplyToAll()) << "one song is not enough to apply to all";

    // Both routes that could submit are tried with each refused text, so neither a button nor the
    // Return key can pass on a length that was not understood.
    for (const char* invalid : {"abc", "-2", ""}) {
        state.setText(invalid);
        EXPECT_FALSE(state.canSubmit()) << invalid;
        state.submit();
        state.defaultAction();
    }
    EXPECT_TRUE(calls.set.empty());

    // With no question pending, the default action sets the length on the one song. Cancelling
    // afterwards is still reported, so a submission does not shut the state down.
    state.setText("1,5");
    state.defaultAction();
    state.cancel();
    EXPECT_EQ(calls.set, (std::vector<double>{1.5}));
    EXPECT_EQ(calls.cancels, 1);
    EXPECT_TRUE(calls.setAll.empty());
}

TEST(OrvoFadeEditorTest, ApplyingToAllAsksFirstAndFollowsTheTypedLength) {
    Calls calls;
    OrvoFadeEditorState state(calls.inputs(false, 0, 12));
    EXPECT_EQ(state.title(), "Fade-out");
    state.setText("3");
    state.chooseApplyToAll();
    EXPECT_TRUE(state.showsConfirmation());
    EXPECT_EQ(state.confirmationText(), "Set 3.0 s on all 12 songs?");

    state.cancelApplyToAll();
    EXPECT_FALSE(state.showsConfirmation());
    EXPECT_TRUE(calls.setAll.empty());

    // Asks again after the withdrawal above, to show that a cancelled question can be reopened.
    state.chooseApplyToAll();
    state.setText("x"); // an invalid length brings the buttons back without forgetting the choice
    EXPECT_FALSE(state.showsConfirmation());
    EXPECT_TRUE(state.confirmsAll());
    EXPECT_FALSE(state.canApplyToAll());
    // The question is worded from the text as it is now: 4,44 rounds to 4.4, and the same 4.4
    // reaches the callback below.
    state.setText("4,44");
    EXPECT_TRUE(state.showsConfirmation());
    EXPECT_EQ(state.confirmationText(), "Set 4.4 s on all 12 songs?");
    // While the question shows, the default action means yes to it, so the length goes to setAll
    // and the single-song callback stays untouched.
    state.defaultAction();
    EXPECT_EQ(calls.setAll, (std::vector<double>{4.4}));
    EXPECT_TRUE(calls.set.empty());

    // The language changes under a living state, so its texts must be looked up on each request
    // and not kept from construction.
    const InterfaceLanguage czech(AppLanguage::czech);
    state.setText("3");
    EXPECT_EQ(state.confirmationText(), "Nastavit 3,0 s u všech 12 skladeb?");
    EXPECT_EQ(state.title(), "Doznění");
}

template <class T>
T* child(QWidget& parent, const char* name) {
    // Uses EXPECT because googletest's ASSERT macros return without a value and so do not compile
    // in a function that returns one.
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::unique_ptr<OrvoFadeEditor> shownEditor(OrvoFadeEditorState::Inputs inputs) {
    auto editor = std::make_unique<OrvoFadeEditor>(std::move(inputs));
    editor->show();
    editor->activateWindow();
    // Waits for activation because hasFocus() is true only for a widget in the active window; the
    // focus checks would otherwise depend on timing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    return editor;
}

void type(QWidget& editor, const char* text) {
    QLineEdit* field = child<QLineEdit>(editor, "fadeLength");
    // Selecting the old text first makes the typed keys replace it; without this they would be
    // added to the length already there.
    field->selectAll();
    QTest::keyClicks(field, text);
}

TEST(OrvoFadeEditorTest, UnderCzechTheFieldOpensWithACommaAndTakesPointOrComma) {
    const CzechProcessLocale processLocale;
    const InterfaceLanguage czech(AppLanguage::czech);
    Calls calls;
    auto editor = shownEditor(calls.inputs(true, 2.5, 3));
    QLineEdit* field = child<QLineEdit>(*editor, "fadeLength");
    EXPECT_EQ(field->text(), "2,5");
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(child<QLabel>(*editor, "title")->text(), "Nájezd");

    // The whole length is selected on opening, so typing replaces it.
    QTest::keyClicks(field, "2.5");
    EXPECT_EQ(field->text(), "2.5");
    QTest::keyClick(field, Qt::Key_Return);
    // The editor stays open after a submission, so one instance can be fed several lengths in a
    // row.
    type(*editor, "2,5");
    QTest::keyClick(field, Qt::Key_Return);
    type(*editor, " 1,5 ");
    QTest::mouseClick(child<QPushButton>(*editor, "ok"), Qt::LeftButton);
    EXPECT_EQ(calls.set, (std::vector<double>{2.5, 2.5, 1.5}));

    // The letters must arrive in the field, so nothing may filter them while typing; refusal
    // happens at submission and shows in the disabled buttons. With three songs, applying to all
    // would otherwise be possible.
    type(*editor, "dva");
    EXPECT_EQ(field->text(), "dva");
    EXPECT_FALSE(child<QPushButton>(*editor, "ok")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*editor, "applyToAll")->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(calls.set.size(), 3u) << "garbage is refused";
    EXPECT_EQ(field->text(), "dva") << "and stays in the field to be corrected";
}

TEST(OrvoFadeEditorTest, ApplyToAllShowsTheQuestionAndEscapeCancelsFromTheButtonRow) {
    Calls calls;
    auto editor = shownEditor(calls.inputs(false, 8, 12));
    QLineEdit* field = child<QLineEdit>(*editor, "fadeLength");
    QWidget* confirmation = child<QWidget>(*editor, "confirmation");
    QPushButton* applyToAll = child<QPushButton>(*editor, "applyToAll");
    EXPECT_FALSE(confirmation->isVisible());

    type(*editor, "3");
    QTest::mouseClick(applyToAll, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus()) << "the field keeps the keyboard";
    EXPECT_TRUE(confirmation->isVisible());
    EXPECT_FALSE(applyToAll->isVisible());
    EXPECT_EQ(child<QLabel>(*editor, "question")->text(), "Set 3.0 s on all 12 songs?");
    test::saveRender(editor->grab().toImage(), "fade-editor-confirmation-dark");

    // This button takes back the question, not the editor: the normal buttons return and no cancel
    // is recorded.
    QTest::mouseClick(child<QPushButton>(*editor, "confirmationCancel"), Qt::LeftButton);
    EXPECT_FALSE(confirmation->isVisible());
    EXPECT_TRUE(applyToAll->isVisible());

    QTest::mouseClick(applyToAll, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Escape); // no key of its own while the question shows
    EXPECT_EQ(calls.cancels, 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(calls.setAll, (std::vector<double>{3.0}));
    EXPECT_TRUE(calls.set.empty());

    // Once the question is dismissed, Escape reaches the cancel callback again and the count goes
    // from 0 to 1.
    QTest::mouseClick(child<QPushButton>(*editor, "confirmationCancel"), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(calls.cancels, 1);

    Calls single;
    auto lone = shownEditor(single.inputs(true, 0, 1));
    type(*lone, "3");
    EXPECT_FALSE(child<QPushButton>(*lone, "applyToAll")->isEnabled());
}

TEST(OrvoFadeEditorTest, ThePresenterMayCloseAndDestroyTheEditorInsideACallback) {
    // A raw pointer, because the callback deletes the editor; an owning pointer would delete it a
    // second time. The lambda captures the variable by reference since it is filled only after the
    // lambda exists.
    OrvoFadeEditor* editor = nullptr;
    std::vector<double> set;
    OrvoFadeEditorState::Inputs inputs{true,
                                       2,
                                       4,
                                       [&](double length) {
                                           // Recorded before the delete, which may destroy this
                                           // lambda together with the editor it was moved into.
                                           // The editor in turn must not touch its own members
                                           // once the callback has returned.
                                           set.push_back(length);
                                           delete editor;
                                       },
                                       nullptr,
                                       nullptr};
    editor = new OrvoFadeEditor(std::move(inputs));
    editor->show();
    QTest::mouseClick(editor->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_EQ(set, (std::vector<double>{2}));
}

TEST(OrvoFadeEditorTest, RendersInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        Calls calls;
        OrvoFadeEditor editor(calls.inputs(true, 2.5, 12));
        editor.setTokens(DesignTokens(theme));
        editor.show();
        // Exposure is enough for a picture; unlike the tests above, this one needs no keyboard
        // focus and so does not wait for activation.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        EXPECT_GE(editor.width(), OrvoFadeEditor::minimumWidth);
        test::saveRender(editor.grab().toImage(), "fade-editor-" + std::string(rawValue(theme)));
    }
}

} // namespace
} // namespace cadenzio
