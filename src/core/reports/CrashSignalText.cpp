/*
 * Maps signal numbers and si_code values to the names of their constants, and tells faults from
 * signals raised in other ways. CrashWriter puts both names into a record and adds the fault
 * address only when isFault holds. The functions share no state and return string literals, so
 * nothing is allocated and the caller frees nothing.
 */
#include "core/reports/CrashSignalText.hpp"

#include <signal.h>

namespace cadenzio::CrashSignalText {

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "SIGNAL";
    }
}

bool isFault(int signal, int code) {
    // Codes of signals sent by a process are zero or negative, such as SI_USER, 0, and SI_TKILL,
    // -6; SI_KERNEL is positive and has to be excluded by name. A SIGSEGV with SEGV_MAPERR, 1,
    // passes, while one sent with kill does not.
    return code > 0 && code != SI_KERNEL &&
           (signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE);
}

const char* codeName(int signal, int code) {
    // These codes mean the same for every signal and do not collide with the small positive ones
    // below.
    switch (code) {
    case SI_USER: return "SI_USER";
    case SI_KERNEL: return "SI_KERNEL";
    case SI_QUEUE: return "SI_QUEUE";
    case SI_TIMER: return "SI_TIMER";
    case SI_MESGQ: return "SI_MESGQ";
    case SI_ASYNCIO: return "SI_ASYNCIO";
    case SI_SIGIO: return "SI_SIGIO";
    case SI_TKILL: return "SI_TKILL";
    default: break;
    }
    // The other codes depend on the signal: 1 is SEGV_MAPERR for SIGSEGV but BUS_ADRALN for
    // SIGBUS.
    if (signal == SIGSEGV) {
        switch (code) {
        case SEGV_MAPERR: return "SEGV_MAPERR";
        case SEGV_ACCERR: return "SEGV_ACCERR";
        case SEGV_BNDERR: return "SEGV_BNDERR";
        case SEGV_PKUERR: return "SEGV_PKUERR";
        default: break;
        }
    } else if (signal == SIGBUS) {
        switch (code) {
        case BUS_ADRALN: return "BUS_ADRALN";
        case BUS_ADRERR: return "BUS_ADRERR";
        case BUS_OBJERR: return "BUS_OBJERR";
        case BUS_MCEERR_AR: return "BUS_MCEERR_AR";
        case BUS_MCEERR_AO: return "BUS_MCEERR_AO";
        default: break;
        }
    } else if (signal == SIGILL) {
        switch (code) {
        case ILL_ILLOPC: return "ILL_ILLOPC";
        case ILL_ILLOPN: return "ILL_ILLOPN";
        case ILL_ILLADR: return "ILL_ILLADR";
        case ILL_ILLTRP: return "ILL_ILLTRP";
        case ILL_PRVOPC: return "ILL_PRVOPC";
        case ILL_PRVREG: return "ILL_PRVREG";
        case ILL_COPROC: return "ILL_COPROC";
        case ILL_BADSTK: return "ILL_BADSTK";
        default: break;
        }
    } else if (signal == SIGFPE) {
        switch (code) {
        case FPE_INTDIV: return "FPE_INTDIV";
        case FPE_INTOVF: return "FPE_INTOVF";
        case FPE_FLTDIV: return "FPE_FLTDIV";
        case FPE_FLTOVF: return "FPE_FLTOVF";
        case FPE_FLTUND: return "FPE_FLTUND";
        case FPE_FLTRES: return "FPE_FLTRES";
        case FPE_FLTINV: return "FPE_FLTINV";
        case FPE_FLTSUB: return "FPE_FLTSUB";
        default: break;
        }
    } else if (signal == SIGTRAP) {
        switch (code) {
        case TRAP_BRKPT: return "TRAP_BRKPT";
        case TRAP_TRACE: return "TRAP_TRACE";
        default: break;
        }
    } else if (signal == SIGSYS && code == 1) { // SYS_SECCOMP of <linux/signal.h>
        return "SYS_SECCOMP";
    }
    // SIGABRT has no table of its own, so it ends here unless the first switch knows its code.
    return "UNKNOWN";
}

} // namespace cadenzio::CrashSignalText
