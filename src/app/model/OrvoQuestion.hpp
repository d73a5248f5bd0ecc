// A confirmation dialog as data: a title, a message, a warning flag and the
// buttons in order, each with a role, an optional Ctrl-key shortcut and the
// action that runs when the operator picks it. Built, shown and forgotten within
// one call of OrvoModel::ask; never stored, coded or compared.
#pragma once

#include "core/foundation/Uuid.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadenzio {

struct OrvoQuestion {
    struct Choice {
        /// `cancel` answers to Escape; `destructive` marks the choice that throws
        /// work away and changes nothing in how the dialog looks or answers.
        enum class Role { normal, cancel, destructive };

        explicit Choice(std::string title, Role role = Role::normal, std::function<void()> action = {},
                        std::optional<std::string> commandKey = std::nullopt)
            : title(std::move(title)), role(role), commandKey(std::move(commandKey)), action(std::move(action)) {}

        Uuid id = Uuid::random();
        /// Already translated.
        std::string title;
        Role role = Role::normal;
        /// One key character; the button also answers to Ctrl plus this key
        /// (and then not to Escape).
        std::optional<std::string> commandKey;
        /// Runs when the operator picks the button; empty does nothing.
        std::function<void()> action;
    };

    OrvoQuestion(std::string title, std::string message, bool isWarning, std::vector<Choice> choices)
        : title(std::move(title)), message(std::move(message)), isWarning(isWarning), choices(std::move(choices)) {}

    Uuid id = Uuid::random();
    /// Already translated, like the message.
    std::string title;
    std::string message;
    bool isWarning = false;
    /// The first choice is the default button (Return); callers put the choice
    /// that goes ahead first and the cancelling one after it.
    std::vector<Choice> choices;

    // The keys of the dialog's buttons: the first button answers to Return, a
    // cancelling one to Escape, one with a shortcut to Ctrl plus its key, and a
    // shortcut takes the place of the other keys.

    /// The choice Return picks; none when the first choice answers to another key.
    std::optional<std::size_t> choiceForReturn() const;
    /// The choice Escape picks: the first cancelling choice without a shortcut.
    std::optional<std::size_t> choiceForEscape() const;
    /// The choice Ctrl plus the key picks (letters in either case).
    std::optional<std::size_t> choiceForControlKey(std::string_view key) const;
};

} // namespace cadenzio
