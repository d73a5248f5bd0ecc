/*
 * Callers put values into a map under the mutex and wake the thread, which takes the whole map and
 * writes it with the mutex released. The destructor raises stopping_ and joins, so it blocks until
 * the remaining values have been handled.
 */
#include "app/model/OrvoSettingsWriter.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"

#include <utility>

namespace cadenzio {

// thread_ is declared last, so the mutex, condition and map that run uses exist before it starts.
OrvoSettingsWriter::OrvoSettingsWriter(std::shared_ptr<SettingsStore> settings)
    : settings_(std::move(settings)), thread_([this] { run(); }) {}

OrvoSettingsWriter::~OrvoSettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void OrvoSettingsWriter::setString(std::string_view key, std::string value) { hand(key, JsonValue(std::move(value))); }

void OrvoSettingsWriter::setNumber(std::string_view key, double value) { hand(key, JsonValue(value)); }

void OrvoSettingsWriter::hand(std::string_view key, JsonValue value) {
    {
        std::lock_guard lock(mutex_);
        waiting_[std::string(key)] = std::move(value);
    }
    changed_.notify_one();
}

void OrvoSettingsWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        std::map<std::string, JsonValue> values = std::exchange(waiting_, {});
        // Read under the same lock as the values taken; a stop raised during the write is seen on
        // the next round.
        const bool last = stopping_;
        lock.unlock();
        write(std::move(values));
        lock.lock();
        if (last && waiting_.empty()) return;
    }
}

void OrvoSettingsWriter::write(std::map<std::string, JsonValue> values) {
    for (auto& [key, value] : values) {
        // Caught per key, so one failed write does not keep the others from being tried.
        try {
            settings_->setValue(key, value);
        } catch (const FileError&) {
        }
    }
}

} // namespace cadenzio
