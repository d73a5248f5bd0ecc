/*
 * Tests the state behind the problem report form without any widgets. Calls supplies the form's
 * actions, records what is sent and holds back the completion, so a test decides when and how a
 * send ends. A form goes from editing to sending and then either back to editing with a failure
 * text or on to a thank-you with the report's number. Because the actions point into a Calls
 * object, it has to be declared before its form and outlive it.
 */
#include "ui/reports/ProblemReportFormState.hpp"

#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using Result = ProblemReport::SendResult;

/// What the form's actions received; the completion of the last send waits here.
struct Calls {
    struct Sent {
        std::string description;
        std::string contact;
        bool includeLog;
        friend bool operator==(const Sent&, const Sent&) = default;
    };
    std::vector<Sent> sent;
    // Holds the completion of the newest send only; a further submit through the same Calls
    // replaces it.
    ProblemReportFormState::SendCompletion complete;
    int closes = 0;

    // The order is the facts to list, the title of the log switch, the send action and the close
    // action. A title of nullopt means that the form shows no switch.
    ProblemReportFormState::Inputs inputs(std::optional<std::string> logToggleTitle) {
        return {{{"Version", "0.47.0 (1234)"}, {"Sound card", "—"}},
                std::move(logToggleTitle),
                [this](std::string description, std::string contact, bool includeLog,
                       ProblemReportFormState::SendCompletion completion) {
                    sent.push_back({std::move(description), std::move(contact), includeLog});
                    complete = std::move(completion);
                },
                [this] { ++closes; }};
    }
};

TEST(ProblemReportFormStateTest, OnlyADescriptionWithMoreThanWhiteSpaceCanBeSent) {
    Calls calls;
    ProblemReportFormState form(calls.inputs("Attach the playback log"));
    EXPECT_EQ(form.text(), "");
    EXPECT_EQ(form.contact(), "");
    EXPECT_TRUE(form.includeLog());
    EXPECT_FALSE(form.canSend());
    // Blank covers more than ASCII: the last text is a no-break space, a line separator and an
    // ideographic space. submit() must check this itself, so calling it directly sends nothing.
    for (const char* blank : {" ", "\n\n", " \t\r\n ", "\u00A0\u2028\u3000"}) {
        form.setText(blank);
        EXPECT_FALSE(form.canSend()) << blank;
        form.submit();
    }
    EXPECT_TRUE(calls.sent.empty());
    form.setText(" x ");
    EXPECT_TRUE(form.canSend());
}

TEST(ProblemReportFormStateTest, SendingTrimsTheTextsAndAsksForTheLogOnlyWithTheSwitch) {
    Calls calls;
    ProblemReportFormState form(calls.inputs("Attach the playback log"));
    // Trimming removes white space, including the no-break space, from both ends and leaves the
    // line break inside the text alone.
    form.setText(" \n The fade\nstopped.\u00A0\n ");
    form.setContact("  jana@example.cz\n");
    form.submit();
    ASSERT_EQ(calls.sent.size(), 1u);
    EXPECT_EQ(calls.sent[0], (Calls::Sent{"The fade\nstopped.", "jana@example.cz", true}));
    // The completion has not been called, so the form stays in its sending state and the second
    // submit below is ignored.
    EXPECT_TRUE(form.sending());
    EXPECT_EQ(form.sendTitle(), "Sending…");
    EXPECT_FALSE(form.canSend()) << "a second send cannot start while one runs";
    form.submit();
    EXPECT_EQ(calls.sent.size(), 1u);
    form.close(); // Cancel still works while sending
    EXPECT_EQ(calls.closes, 1);

    Calls withoutSwitch;
    ProblemReportFormState plain(withoutSwitch.inputs(std::nullopt));
    EXPECT_FALSE(plain.showsLogToggle());
    EXPECT_TRUE(plain.includeLog());
    plain.setText("Crackling");
    // Even with the flag set to true, a form without a switch sends false: the flag counts only
    // where the user could see and change it.
    plain.setIncludeLog(true);
    plain.submit();
    ASSERT_EQ(withoutSwitch.sent.size(), 1u);
    EXPECT_FALSE(withoutSwitch.sent[0].includeLog) << "no switch shown, no log asked for";

    // Shares the first Calls, so its report is the last entry in the list.
    ProblemReportFormState off(calls.inputs("Attach the playback log"));
    off.setText("x");
    off.setIncludeLog(false);
    off.submit();
    EXPECT_FALSE(calls.sent.back().includeLog);
}

TEST(ProblemReportFormStateTest, AFailureIsShownAndTheFormKeepsItsInputThenASuccessThanks) {
    Calls calls;
    ProblemReportFormState form(calls.inputs("Attach the playback log"));
    int changes = 0;
    // Set before the edits, yet the count is 1 after the failure: typing and submitting do not
    // notify, only the completion does.
    form.setOnChange([&] { ++changes; });
    form.setText("It stopped");
    form.setContact("jana@example.cz");
    form.submit();
    calls.complete(Result::failure(ProblemReport::SendError::tooManyReports()));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(form.sending());
    EXPECT_EQ(form.failure(), "Too many reports in a short time – try again in an hour.");
    EXPECT_EQ(form.text(), "It stopped");
    EXPECT_EQ(form.contact(), "jana@example.cz");
    EXPECT_TRUE(form.canSend());
    EXPECT_FALSE(form.isSent());

    // The same text can be sent again without being typed in anew, since the failure left the
    // input in place.
    form.submit();
    EXPECT_EQ(form.failure(), std::nullopt) << "a new attempt clears the old failure";
    calls.complete(Result::success(1234));
    EXPECT_TRUE(form.isSent());
    // The number passed to success() becomes the report's id and appears in the thank-you text.
    EXPECT_EQ(form.sentID(), 1234);
    EXPECT_EQ(form.thankYou(), "Thank you – the report was sent (no. 1234).");
    form.close();
    EXPECT_EQ(calls.closes, 1);
}

TEST(ProblemReportFormStateTest, AnUploadThatEndsAfterTheFormIsGoneChangesNothing) {
    Calls calls;
    {
        // The inner scope destroys the form while Calls still holds its completion. Both calls
        // below must notice that and leave the destroyed form alone; the test passes if they
        // return normally.
        ProblemReportFormState form(calls.inputs(std::nullopt));
        form.setText("x");
        form.submit();
    }
    calls.complete(Result::success(1));
    calls.complete(Result::failure(ProblemReport::SendError::offline()));
}

TEST(ProblemReportFormStateTest, TextsInBothLanguages) {
    Calls calls;
    ProblemReportFormState withSwitch(calls.inputs("Attach the playback log"));
    ProblemReportFormState withoutSwitch(calls.inputs(std::nullopt));
    EXPECT_EQ(ProblemReportFormState::factLine({"Sound card", "—"}), "Sound card: —");
    EXPECT_EQ(withSwitch.note(), "No music files or playlists are sent. The playback log may contain song titles.");
    EXPECT_EQ(withoutSwitch.note(), "No songs, playlists or files are sent.");
    EXPECT_EQ(withSwitch.sendTitle(), "Send");

    // Collects the texts at the moment of the call, so running it twice on the same two forms
    // shows whether they follow a language change.
    const auto texts = [&] {
        return std::vector<std::string>{ProblemReportFormState::descriptionLabel(),
                                        ProblemReportFormState::contactLabel(), withSwitch.note(), withoutSwitch.note(),
                                        ProblemReportFormState::doneTitle()};
    };
    const std::vector<std::string> english = texts();

    // The forms were made in English and are not rebuilt, so their texts have to be looked up on
    // each request.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(ProblemReportFormState::title(), "Nahlásit problém");
    EXPECT_EQ(ProblemReportFormState::factsHeading(), "S hlášením se odešle:");
    EXPECT_EQ(withSwitch.sendTitle(), "Odeslat");
    const std::vector<std::string> czech = texts();
    for (std::size_t at = 0; at < english.size(); ++at) EXPECT_NE(czech[at], english[at]);
    // Set back by hand, because the language is global and the other tests here compare English
    // texts.
    Loc::setLanguageForTesting(AppLanguage::english);
}

} // namespace
} // namespace cadenzio
