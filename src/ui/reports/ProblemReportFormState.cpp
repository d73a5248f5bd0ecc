/*
 * Holds what the operator entered and takes it through a send cycle: submit() marks the upload as
 * running and hands over trimmed copies, and finish() clears the mark and stores a report number
 * or an error text. canSend() blocks a second submit in between.
 */
#include "ui/reports/ProblemReportFormState.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/TrimmedText.hpp"
#include "core/text/UnicodeText.hpp"

namespace cadenzio {

// Completions hold only a weak pointer to self_, so lock() fails once this object is gone. The
// stored address is valid only while the object stays in place.
ProblemReportFormState::ProblemReportFormState(Inputs inputs)
    : inputs_(std::move(inputs)), self_(std::make_shared<ProblemReportFormState*>(this)) {}

ProblemReportFormState::~ProblemReportFormState() = default;

bool ProblemReportFormState::canSend() const { return !sending_ && hasVisibleCharacters(text_); }

void ProblemReportFormState::submit() {
    if (!canSend() || !inputs_.send) return;
    // Set before the call, because send may complete at once; set afterwards, it would undo
    // finish() and leave the form sending.
    sending_ = true;
    failure_.reset();
    // includeLog_ starts as true, so the switch must be checked too.
    const bool log = showsLogToggle() && includeLog_;
    inputs_.send(std::string(trimmedWhitespace(text_)), std::string(trimmedWhitespace(contact_)), log,
                 [weak = std::weak_ptr(self_)](ProblemReport::SendResult result) {
                     if (const auto self = weak.lock()) (*self)->finish(result);
                 });
}

// A failure leaves the text and contact untouched, ready for another attempt.
void ProblemReportFormState::finish(const ProblemReport::SendResult& result) {
    sending_ = false;
    if (result.succeeded())
        sentID_ = result.reportNumber();
    else
        failure_ = result.error().userMessage();
    if (onChange_) onChange_();
}

void ProblemReportFormState::close() {
    if (inputs_.onClose) inputs_.onClose();
}

std::string ProblemReportFormState::title() { return L("Report a problem"); }
std::string ProblemReportFormState::descriptionLabel() { return L("What happened? What did you do just before?"); }
std::string ProblemReportFormState::contactLabel() { return L("E-mail for a reply (optional)"); }
std::string ProblemReportFormState::contactPlaceholder() { return L("E-mail"); }
std::string ProblemReportFormState::factsHeading() { return L("Sent with the report:"); }
std::string ProblemReportFormState::factLine(const Fact& fact) { return fact.label + ": " + fact.value; }

std::string ProblemReportFormState::note() const {
    if (showsLogToggle()) return L("No music files or playlists are sent. The playback log may contain song titles.");
    return L("No songs, playlists or files are sent.");
}

std::string ProblemReportFormState::sendTitle() const { return sending_ ? L("Sending…") : L("Send"); }
std::string ProblemReportFormState::cancelTitle() { return L("Cancel"); }

std::string ProblemReportFormState::thankYou() const {
    if (!sentID_) return {};
    return L("Thank you – the report was sent (no. %ld).", *sentID_);
}

std::string ProblemReportFormState::doneTitle() { return L("Done"); }

} // namespace cadenzio
