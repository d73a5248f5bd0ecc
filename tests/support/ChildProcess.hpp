// A program the tests start as a real peer (jackd, jack_rec, avahi-browse, curl) and end by its
// process id.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace cadenzio::testing {

class ChildProcess {
public:
    /// Starts the program (looked up in PATH) with its standard output written to
    /// `output` and its error output to `errors`.
    explicit ChildProcess(std::vector<std::string> arguments, const std::filesystem::path& output = "/dev/null",
                          const std::filesystem::path& errors = "/dev/null");
    /// Ends the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    /// The program's process id while it runs; -1 once it has been waited for.
    pid_t pid() const { return pid_; }
    /// True while the program has not ended (an ended one is waited for).
    bool running();
    /// Waits for the program to end on its own; its exit status, or -1.
    int wait();
    /// The same, but ends the program (and gives -1) when it runs past the limit.
    int wait(std::chrono::milliseconds limit);
    /// Waits at most `limit` for the program to end, and leaves it running past it; false then.
    bool endsWithin(std::chrono::milliseconds limit);
    /// Ends the program (SIGTERM) and waits for it.
    void terminate();
    /// The signal that ended the program when a wait saw it end by one; 0 otherwise.
    int endingSignal() const { return endingSignal_; }
    /// The exit status of a program that a wait (or `running`) saw end with its own status; -1 otherwise.
    int exitStatus() const { return exitStatus_; }
    /// Kills the program at once (SIGKILL), wherever it is, and waits for it.
    void kill();
    /// How the program ended, as the last wait saw it: its exit status, the signal
    /// that ended it, or that a wait ended it for running past its limit.
    std::string ending() const;

private:
    /// The exit status of a program that ended with its own status, else -1.
    int ended(int status);
    /// What `wait` gives when the running program has ended by now; none while it runs.
    std::optional<int> endedMeanwhile();

    pid_t pid_ = -1;
    int endingSignal_ = 0;
    int exitStatus_ = -1;
    /// A wait with a limit ended the program.
    bool ranOut_ = false;
};

} // namespace cadenzio::testing
