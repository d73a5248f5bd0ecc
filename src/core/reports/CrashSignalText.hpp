// The names a crash record gives a fatal signal and its cause, as <signal.h>
// calls them ("SIGSEGV", "SEGV_MAPERR", "SI_TKILL"). Plain tables, safe to use
// inside a signal handler.
#pragma once

namespace cadenzio::CrashSignalText {

/// "SIGSEGV", "SIGABRT", …; "SIGNAL" for a signal the crash writer does not handle.
const char* signalName(int signal);

/// The name of the signal's cause (its si_code); "UNKNOWN" for a cause without one.
const char* codeName(int signal, int code);

/// Whether the signal comes from an instruction that faulted at an address.
bool isFault(int signal, int code);

} // namespace cadenzio::CrashSignalText
