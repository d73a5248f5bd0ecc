// What the problem report form shows and does, without the widgets: the
// operator describes what happened, may leave an address and attach the playback
// log, sees the facts that go with the report, and sends it. The form does not
// know how a report is built or sent: its send action does that and hands back
// the report number or the error, whose text the form then shows. It never
// closes itself; Cancel and Done call its close action.
#pragma once

#include "core/reports/ProblemReport.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class ProblemReportFormState {
public:
    struct Fact {
        std::string label;
        std::string value;

        friend bool operator==(const Fact&, const Fact&) = default;
    };

    using SendCompletion = std::function<void(ProblemReport::SendResult)>;
    /// Uploads the report (description, contact, whether to attach the log) and
    /// calls the completion on the main thread when the upload is over.
    using SendAction =
        std::function<void(std::string description, std::string contact, bool includeLog, SendCompletion completion)>;

    struct Inputs {
        /// Listed under "Sent with the report:", in this order; labels are distinct.
        std::vector<Fact> facts;
        /// The title of the attach-log switch; none: no switch and no log.
        std::optional<std::string> logToggleTitle;
        SendAction send;
        std::function<void()> onClose;
    };

    explicit ProblemReportFormState(Inputs inputs);
    ~ProblemReportFormState();
    ProblemReportFormState(const ProblemReportFormState&) = delete;
    ProblemReportFormState& operator=(const ProblemReportFormState&) = delete;

    const Inputs& inputs() const { return inputs_; }
    /// Called after an upload's outcome changed what the form shows.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& contact() const { return contact_; }
    void setContact(std::string contact) { contact_ = std::move(contact); }
    bool includeLog() const { return includeLog_; }
    void setIncludeLog(bool includeLog) { includeLog_ = includeLog; }
    bool sending() const { return sending_; }
    const std::optional<std::int64_t>& sentID() const { return sentID_; }
    const std::optional<std::string>& failure() const { return failure_; }

    bool showsLogToggle() const { return inputs_.logToggleTitle.has_value(); }
    /// Whether the thank-you line has replaced the form.
    bool isSent() const { return sentID_.has_value(); }
    /// A description with more than white space, and no upload running.
    bool canSend() const;

    /// The send button: uploads the trimmed description and contact; the log only
    /// when the switch is shown and on. Does nothing unless `canSend`.
    void submit();
    /// "Cancel" (also while sending) and "Done".
    void close();

    // The texts, in the interface language.
    static std::string title();
    static std::string descriptionLabel();
    static std::string contactLabel();
    static std::string contactPlaceholder();
    static std::string factsHeading();
    /// "<label>: <value>".
    static std::string factLine(const Fact& fact);
    std::string note() const;
    std::string sendTitle() const;
    static std::string cancelTitle();
    /// The thank-you line with the report number; empty before the report is sent.
    std::string thankYou() const;
    static std::string doneTitle();

private:
    void finish(const ProblemReport::SendResult& result);

    Inputs inputs_;
    std::function<void()> onChange_;
    std::string text_;
    std::string contact_;
    bool includeLog_ = true;
    bool sending_ = false;
    std::optional<std::int64_t> sentID_;
    std::optional<std::string> failure_;
    /// Lets an upload that ends after the form is gone change nothing.
    std::shared_ptr<ProblemReportFormState*> self_;
};

} // namespace cadenzio
