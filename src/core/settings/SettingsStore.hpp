// Named settings of one domain (a flat set of keys such as "Cadenzio.language"),
// kept in memory and, for a file-backed store, in one JSON file written atomically
// with owner-only permissions after every change. Safe to use from any thread.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

class SettingsStore {
public:
    /// A store that lives only as long as the process (tests).
    static std::shared_ptr<SettingsStore> inMemory();
    /// A store backed by the given JSON file. A file that cannot be read (not a
    /// regular file, larger than `maxWholeFileBytes`, not a JSON object, nested
    /// deeper than `maxJsonNesting`) is kept aside as "<name>.unreadable" and the
    /// store starts empty.
    static std::shared_ptr<SettingsStore> file(std::filesystem::path path);
    /// The file of a domain: $XDG_CONFIG_HOME/Cadenzio/<domain>.json.
    static std::filesystem::path domainFile(std::string_view domain);

    /// The process-wide store of the application's own settings.
    static std::shared_ptr<SettingsStore> standard();
    /// Replaces the process-wide store (the application at start-up, tests).
    static void setStandard(std::shared_ptr<SettingsStore> store);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    /// Any stored value (texts, numbers, lists, dictionaries); no value when absent.
    std::optional<JsonValue> value(std::string_view key) const;

    /// Each setter stores the value and, for a file-backed store, writes the file;
    /// a failed write throws FileError and leaves the value set in memory.
    void setString(std::string_view key, std::string value);
    void setBool(std::string_view key, bool value);
    void setNumber(std::string_view key, double value);
    void setValue(std::string_view key, const JsonValue& value);
    void remove(std::string_view key);

private:
    struct State;
    explicit SettingsStore(std::optional<std::filesystem::path> path);
    void persistLocked() const;

    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
};

} // namespace cadenzio
