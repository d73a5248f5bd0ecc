/*
 * Reads the kernel's per-process memory summary and keeps the peak sum over a group of processes.
 * A sampler thread runs from construction to destruction and shares the set of ids with add and
 * remove under one lock.
 */
#include "support/ProportionalMemory.hpp"

#include <fstream>
#include <string>

namespace cadenzio::bench {

namespace {

double rollupMiB(const std::string& file) {
    std::ifstream rollup(file);
    // The colon in the prefix keeps out longer keys such as Pss_Anon; a figure of 2048 kB gives 2
    // MiB.
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Pss:", 0) == 0) return std::stod(line.substr(4)) / 1024; // in kB
    return 0;
}

} // namespace

double proportionalMiB(pid_t pid) { return rollupMiB("/proc/" + std::to_string(pid) + "/smaps_rollup"); }

double ownProportionalMiB() { return rollupMiB("/proc/self/smaps_rollup"); }

// The thread is the last member declared, so everything it uses is initialised before it starts.
ProportionalMemoryWatch::ProportionalMemoryWatch(std::chrono::milliseconds interval)
    : interval_(interval), sampler_([this] {
          while (!stopping_) {
              sample();
              std::this_thread::sleep_for(interval_);
          }
      }) {}

ProportionalMemoryWatch::~ProportionalMemoryWatch() {
    stopping_ = true;
    sampler_.join();
}

void ProportionalMemoryWatch::add(pid_t pid) {
    const std::lock_guard guard(lock_);
    pids_.insert(pid);
}

void ProportionalMemoryWatch::remove(pid_t pid) {
    const std::lock_guard guard(lock_);
    pids_.erase(pid);
}

void ProportionalMemoryWatch::sample() {
    // Held over the whole sum, so remove returns only when no read of that id is under way.
    const std::lock_guard guard(lock_);
    double sum = 0;
    for (const pid_t pid : pids_) sum += proportionalMiB(pid);
    if (sum > peakMiB_) peakMiB_ = sum;
}

} // namespace cadenzio::bench
