/*
 * Starts a program with posix_spawnp and follows it by its process id until it has been reaped.
 * Each way of waiting ends in waitpid, which sets `pid_` back to -1, and `ended` turns the raw
 * status into the exit status or signal that the getters and `ending` report. A `pid_` of -1 thus
 * means there is nothing left to wait for or signal.
 */
#include "support/ChildProcess.hpp"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace cadenzio::testing {

ChildProcess::ChildProcess(std::vector<std::string> arguments, const std::filesystem::path& output,
                           const std::filesystem::path& errors) {
    // The pointers lead into `arguments`, which must outlive the spawn call; the list needs at
    // least the program's name and ends with a null pointer.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { terminate(); }

std::optional<int> ChildProcess::endedMeanwhile() {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0) return std::nullopt;
    // The id is cleared once reaped, since the system may give it to another process.
    pid_ = -1;
    return done > 0 ? ended(status) : -1;
}

// Asks whether there is a result, not what it is: an exit status of 0 also means ended. The check
// of `pid_` comes first because waitpid(-1) would reap any child.
bool ChildProcess::running() { return pid_ > 0 && !endedMeanwhile(); }

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return done > 0 ? ended(status) : -1;
}

int ChildProcess::ended(int status) {
    endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitStatus_;
}

bool ChildProcess::endsWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Checks before looking at the clock, so a limit of 0 still notices a program that has ended.
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int ChildProcess::wait(std::chrono::milliseconds limit) {
    if (endsWithin(limit)) return exitStatus_;
    ranOut_ = true;
    terminate();
    return -1;
}

void ChildProcess::terminate() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    wait();
}

void ChildProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
}

std::string ChildProcess::ending() const {
    if (pid_ > 0) return "still running";
    // Comes before the signal, because a program ended for running over its limit usually has
    // SIGTERM recorded too.
    if (ranOut_) return "ran past its time limit and was ended";
    if (endingSignal_ != 0)
        return "ended by signal " + std::to_string(endingSignal_) + " (" + strsignal(endingSignal_) + ")";
    return "exited with status " + std::to_string(exitStatus_);
}

} // namespace cadenzio::testing
