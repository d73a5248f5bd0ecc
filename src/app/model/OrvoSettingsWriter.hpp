// Writes settings on a thread of its own, so that the heartbeat never waits for
// the settings file. Values are handed over in order; when several wait, the
// latest of each key wins. What still waits when the writer goes is written
// before it is gone.
#pragma once

#include "core/json/JsonFwd.hpp"
#include "core/settings/SettingsStore.hpp"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace cadenzio {

class OrvoSettingsWriter final {
public:
    explicit OrvoSettingsWriter(std::shared_ptr<SettingsStore> settings);
    ~OrvoSettingsWriter();
    OrvoSettingsWriter(const OrvoSettingsWriter&) = delete;
    OrvoSettingsWriter& operator=(const OrvoSettingsWriter&) = delete;

    void setString(std::string_view key, std::string value);
    void setNumber(std::string_view key, double value);

private:
    void hand(std::string_view key, JsonValue value);
    void run();
    /// Writes the waiting values; a store that cannot write keeps them for this run.
    void write(std::map<std::string, JsonValue> values);

    const std::shared_ptr<SettingsStore> settings_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, JsonValue> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace cadenzio
