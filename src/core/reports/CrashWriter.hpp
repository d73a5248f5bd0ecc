// Leaves a crash record behind when the process dies of a fatal signal (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS): "<process>-<UTC
// yyyy-MM-dd-HHmmss>.ips" in the crash-record folder, a line of JSON header and a
// JSON body with the exception, the signal, the crashed thread's frames (with the
// function names the files' symbol tables give) and the images they lie in. The
// crash check of the next start finds it and summarises it.
//
// The handler runs on an alternate stack (on the thread that installed it; other
// threads use their own stack) and does only what is safe in a signal handler:
// everything it writes is either formatted at installation or formatted by hand
// into fixed buffers; it opens, reads, writes and closes files with the system
// calls themselves. The frames come from the compiler's unwinder, which finds
// each image's unwind tables with _dl_find_object (documented as safe in signal
// handlers), allocates nothing, and is run once at installation so that nothing
// is set up lazily during a crash. The record is written once with the crashing
// instruction alone before the unwinder walks the stack, and again with every
// frame, so a stack too broken to walk still leaves a record. Then the signal is
// raised again with its default action, so that the process ends as it would have.
#pragma once

#include <filesystem>
#include <string>

namespace cadenzio {

class CrashWriter {
public:
    struct Options {
        /// Created (mode 0700) when missing.
        std::filesystem::path folder;
        /// The first part of a record's name and the process it names.
        std::string processName;
        /// The application's name and version, written into the record's header.
        std::string appName;
        std::string appVersion;
    };

    /// The standard folder and process name, with the given application name and version.
    static Options standardOptions(std::string appName, std::string appVersion);

    /// Installs the handlers once per process; a later call changes nothing. False
    /// when the folder could not be made (the handlers are installed all the same).
    static bool install(const Options& options);
};

} // namespace cadenzio
