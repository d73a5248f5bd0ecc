// Where the model shows its questions: the window opens an application-modal
// dialog and answers which button was pressed. Main thread only.
#pragma once

#include "app/model/OrvoQuestion.hpp"

#include <cstddef>
#include <optional>

namespace cadenzio {

class OrvoQuestionPresenter {
public:
    virtual ~OrvoQuestionPresenter() = default;
    /// Shows the question and returns once it is closed: the position of the
    /// pressed choice, or none when it was closed without one. Runs no action.
    virtual std::optional<std::size_t> present(const OrvoQuestion& question) = 0;
};

} // namespace cadenzio
