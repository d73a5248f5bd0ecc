// The user's documents folder as xdg-user-dirs names it.
#include "core/io/XdgFolders.hpp"

#include "support/ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace cadenzio {
namespace {

TEST(XdgFolders, DocumentsFolderFollowsUserDirsElseHome) {
    testing::ScratchFolder scratch;
    // The value is copied before HOME is set, because setenv may invalidate the text that getenv
    // points to.
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", (scratch / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    struct Case {
        const char* file; // null: no user-dirs.dirs
        std::filesystem::path expected;
    };
    // A quoted absolute path or one that starts with $HOME is taken; a relative path, quoted or
    // not, falls back to Documents under HOME, as a missing file does. None of these folders is
    // created here, so the answer does not depend on their existence.
    const Case cases[] = {
        {nullptr, scratch / "home" / "Documents"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", scratch / "home" / "Dokumenty"},
        {"# comment\nXDG_DOCUMENTS_DIR=\"/srv/shows\"\n", "/srv/shows"},
        {"XDG_DOCUMENTS_DIR=relative\n", scratch / "home" / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", scratch / "home" / "Documents"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file; removing a file that is not there is no error, so the
        // first case passes too.
        std::filesystem::remove(scratch / "config" / "user-dirs.dirs");
        if (c.file) testing::writeFile(scratch / "config" / "user-dirs.dirs", c.file);
        EXPECT_EQ(XdgFolders::documentsFolder(), c.expected) << (c.file ? c.file : "(no file)");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace cadenzio
