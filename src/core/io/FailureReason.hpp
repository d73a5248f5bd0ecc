// Why an operation on files failed, in words for the operator: the system's
// reason ("No space left on device", "Read-only file system") in the interface
// language, so that a message can name the user's own file and say why, rather
// than the path of some hidden file the operation happened to be writing.
#pragma once

#include "core/localization/LocalizedText.hpp"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace cadenzio {

/// The system's text for the error. The errors that saving, opening and copying
/// files meet are translated; others keep the system's English text.
LocalizedText systemErrorText(std::error_code code);

/// The reason of the deepest cause of the failure (see std::throw_with_nested): the
/// system's text of a FileError or std::system_error that carries an error code,
/// otherwise the error's own message.
LocalizedText failureReason(const std::exception& error);

/// "“<the file's name>” – <the failure's reason>": the user's file and why an operation on it failed.
LocalizedText fileFailureText(const std::filesystem::path& file, const std::exception& error);

} // namespace cadenzio
