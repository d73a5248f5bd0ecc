/*
 * Holds a JSON object in memory behind a mutex and writes the whole object to disk after a change.
 * The typed getters go through value, and the typed setters through setValue, so the locking sits
 * in few places. The process-wide store has a slot and mutex of its own, apart from the mutex of
 * each store. The file is read once, in the constructor; later edits to it from outside are not
 * noticed and the next write replaces them.
 */
#include "core/settings/SettingsStore.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/io/XdgFolders.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <system_error>

namespace cadenzio {

// Without a path the store is never written. The values must stay a JSON object, since lookups and
// writes go by key.
struct SettingsStore::State {
    std::optional<std::filesystem::path> path;
    JsonValue values = JsonValue::object();
};

namespace {

std::mutex& standardMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SettingsStore>& standardSlot() {
    static std::shared_ptr<SettingsStore> store;
    return store;
}

JsonValue loadValues(const std::filesystem::path& path) {
    try {
        const std::optional<std::string> text = readWholeFile(path);
        // A missing file is the normal first start and must not lead to the rename below.
        if (!text) return JsonValue::object();
        JsonValue values = parseJsonText(*text);
        if (values.is_object()) return values;
    } catch (const FileError&) {
    } catch (const JsonDecodingError&) {
    }
    // Keep what cannot be read for the user to inspect, rather than overwrite it.
    std::error_code ec;
    // Valid JSON that is no object, such as a list, gets here too. A failed rename is ignored and
    // the store still starts empty.
    std::filesystem::rename(path, std::filesystem::path(path.string() + ".unreadable"), ec);
    return JsonValue::object();
}

} // namespace

SettingsStore::SettingsStore(std::optional<std::filesystem::path> path) : state_(std::make_unique<State>()) {
    state_->path = std::move(path);
    if (state_->path) state_->values = loadValues(*state_->path);
}

SettingsStore::~SettingsStore() = default;

std::shared_ptr<SettingsStore> SettingsStore::inMemory() {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<SettingsStore>(new SettingsStore(std::nullopt));
}

std::shared_ptr<SettingsStore> SettingsStore::file(std::filesystem::path path) {
    return std::shared_ptr<SettingsStore>(new SettingsStore(std::move(path)));
}

std::filesystem::path SettingsStore::domainFile(std::string_view domain) {
    return XdgFolders::configHome() / "Cadenzio" / (std::string(domain) + ".json");
}

std::shared_ptr<SettingsStore> SettingsStore::standard() {
    std::lock_guard lock(standardMutex());
    auto& slot = standardSlot();
    // Created under the lock, so that two threads asking first get the same store. Calling
    // setStandard beforehand keeps the default file from being read at all.
    if (!slot) slot = file(domainFile("CadenzioOrvo"));
    return slot;
}

void SettingsStore::setStandard(std::shared_ptr<SettingsStore> store) {
    std::lock_guard lock(standardMutex());
    // Callers that already hold the former store keep it alive and go on using it.
    standardSlot() = std::move(store);
}

std::optional<JsonValue> SettingsStore::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = state_->values.find(key);
    if (it == state_->values.end()) return std::nullopt;
    // Returns a copy, which stays valid after the lock is released.
    return *it;
}

std::optional<std::string> SettingsStore::string(std::string_view key) const {
    auto stored = value(key);
    if (!stored || !stored->is_string()) return std::nullopt;
    return stored->get<std::string>();
}

std::optional<bool> SettingsStore::boolean(std::string_view key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    if (stored->is_boolean()) return stored->get<bool>();
    // A stored number counts as a flag: 0 is false, anything else true.
    if (stored->is_number()) return stored->get<double>() != 0;
    return std::nullopt;
}

std::optional<double> SettingsStore::number(std::string_view key) const {
    auto stored = value(key);
    if (!stored || !stored->is_number()) return std::nullopt;
    return stored->get<double>();
}

void SettingsStore::setValue(std::string_view key, const JsonValue& value) {
    std::lock_guard lock(mutex_);
    // Change and write share one lock, so files are written in the order of the changes.
    state_->values[std::string(key)] = value;
    persistLocked();
}

// These setters must not lock mutex_ themselves: setValue does, and std::mutex cannot be locked
// twice by one thread.
void SettingsStore::setString(std::string_view key, std::string value) { setValue(key, JsonValue(std::move(value))); }
void SettingsStore::setBool(std::string_view key, bool value) { setValue(key, JsonValue(value)); }
void SettingsStore::setNumber(std::string_view key, double value) { setValue(key, JsonCodec<double>::encode(value)); }

void SettingsStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = state_->values.find(key);
    // Removing an absent key writes no file.
    if (it == state_->values.end()) return;
    state_->values.erase(it);
    persistLocked();
}

// The caller must hold mutex_, as the values are read here without locking.
void SettingsStore::persistLocked() const {
    if (!state_->path) return;
    writeFileAtomically(*state_->path, writeJsonText(state_->values, JsonStyle::prettySorted), {.mode = 0600});
}

} // namespace cadenzio
