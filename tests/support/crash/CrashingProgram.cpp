// A program that installs the crash writer and then dies the way its second
// argument names, so that the tests find the record it leaves in the folder named
// by its first argument:
//   segv      writes through a null pointer
//   abort     calls abort()
//   overflow  recurses until the stack is gone (the handler runs on its own stack)
//   thread    writes through a null pointer on a thread named "worker"
#include "core/reports/CrashWriter.hpp"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

extern "C" {

[[gnu::noinline]] void cadenzio_test_write_through_null(std::uintptr_t address) {
    *reinterpret_cast<volatile int*>(address) = 1;
}

[[gnu::noinline]] void cadenzio_test_abort() { std::abort(); }

/// Deeper than any stack, but the compiler cannot tell.
volatile int cadenzio_test_depth_limit = 1 << 30;

[[gnu::noinline]] int cadenzio_test_recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == cadenzio_test_depth_limit) return frame[0];
    return cadenzio_test_recurse(depth + 1) + frame[0];
}
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    // The crash's default action ends the process without a core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    cadenzio::CrashWriter::Options options = cadenzio::CrashWriter::standardOptions("Cadenzio Crash Test", "1.2.3");
    options.folder = argv[1];
    if (!cadenzio::CrashWriter::install(options)) return 3;

    const std::string how = argv[2];
    if (how == "segv") cadenzio_test_write_through_null(0);
    if (how == "abort") cadenzio_test_abort();
    if (how == "overflow") return cadenzio_test_recurse(0);
    if (how == "thread") {
        std::thread worker([] {
            ::pthread_setname_np(::pthread_self(), "worker");
            cadenzio_test_write_through_null(0);
        });
        worker.join();
    }
    return 4;
}
