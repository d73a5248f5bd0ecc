// Why a file operation failed, for the operator: the system's reason in the
// interface language whatever the process locale, also when the failure is the
// cause nested in another error; otherwise the error's own text.
#include "core/io/FailureReason.hpp"
#include "core/import/MediaImportError.hpp"
#include "core/io/AtomicFile.hpp"
#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace cadenzio {
namespace {

/// The error the nested throw makes: a copy failure carrying the file system's error.
std::exception_ptr copyFailureCausedBy(int error) {
    try {
        try {
            throw FileError::fromErrno("/library/.import-1.part", "write", error);
        } catch (const FileError&) {
            std::throw_with_nested(MediaImportError(MediaImportError::Code::copyFailed));
        }
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

std::string reasonOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return failureReason(error).text();
    }
}

TEST(FailureReason, TheSystemsReasonInTheInterfaceLanguage) {
    struct Case {
        std::exception_ptr failure;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {std::make_exception_ptr(FileError::fromErrno("/shows/.Tour.cadenzioorvo.1.tmp", "write", ENOSPC)),
         "No space left on device", "Na zařízení nezbývá volné místo"},
        {std::make_exception_ptr(
             std::filesystem::filesystem_error("mkdir", std::error_code(EROFS, std::generic_category()))),
         "Read-only file system", "Systém souborů je jen pro čtení"},
        {copyFailureCausedBy(EDQUOT), "Disk quota exceeded", "Překročena disková kvóta"},
        // Not the system's: the error's own text.
        {std::make_exception_ptr(FileError("/x.wav", "The file could not be read.")), "The file could not be read.",
         "The file could not be read."},
        // A rare error number keeps the system's English text in both languages.
        {std::make_exception_ptr(FileError::fromErrno("/x", "write", ENOLINK)), "Link has been severed",
         "Link has been severed"},
    };
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::czech}) {
        Loc::setLanguageForTesting(language);
        const std::shared_ptr<void> english(nullptr, [](void*) { Loc::setLanguageForTesting(AppLanguage::english); });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.english);
            EXPECT_EQ(reasonOf(c.failure), language == AppLanguage::czech ? c.czech : c.english);
        }
    }
    const FileError failure = FileError::fromErrno("/shows/.Tour.cadenzioorvo.1.tmp", "write", ENOSPC);
    EXPECT_EQ(fileFailureText("/shows/Tour.cadenzioorvo", failure).text(),
              "“Tour.cadenzioorvo” – No space left on device");
}

} // namespace
} // namespace cadenzio
