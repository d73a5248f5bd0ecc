/*
 * Two stores of paired devices that share the same map helpers and differ in what follows a
 * change. The file store reads its records once, when it is built, answers from memory from then
 * on, and rewrites the whole list after a save or revoke. Callers get copies, which do not follow
 * later changes.
 */
#include "network/pairing/TrustedDeviceStore.hpp"

#include "core/io/AtomicFile.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"

#include <sys/stat.h>

namespace cadenzio {
namespace {

using DeviceMap = std::map<std::string, TrustedDevice, std::less<>>;

std::optional<TrustedDevice> find(const DeviceMap& devices, std::string_view id) {
    auto it = devices.find(id);
    if (it == devices.end()) return std::nullopt;
    return it->second;
}

// An unknown ID is no error. The detour through find is needed because std::map erases by a
// string_view directly only from C++23 on.
void erase(DeviceMap& devices, std::string_view id) {
    if (const auto it = devices.find(id); it != devices.end()) devices.erase(it);
}

std::vector<TrustedDevice> values(const DeviceMap& devices) {
    std::vector<TrustedDevice> list;
    list.reserve(devices.size());
    for (const auto& [id, device] : devices) list.push_back(device);
    return list;
}

/// The records of the file; a file that cannot be read or decoded gives none.
DeviceMap load(const std::filesystem::path& url) {
    DeviceMap devices;
    try {
        const auto text = readWholeFile(url);
        if (!text) return devices;
        // When two records share an ID, the later one wins.
        for (auto& device : decodeJson<std::vector<TrustedDevice>>(parseJsonText(*text)))
            devices.insert_or_assign(device.deviceID, std::move(device));
    } catch (const std::exception&) {
        // The result is either the whole file or nothing, never the part that was inserted before
        // a failure.
        devices.clear();
    }
    return devices;
}

} // namespace

std::optional<TrustedDevice> InMemoryTrustedDeviceStore::device(std::string_view id) {
    std::lock_guard lock(mutex_);
    return find(devices_, id);
}

void InMemoryTrustedDeviceStore::save(const TrustedDevice& device) {
    std::lock_guard lock(mutex_);
    devices_.insert_or_assign(device.deviceID, device);
}

void InMemoryTrustedDeviceStore::revoke(std::string_view id) {
    std::lock_guard lock(mutex_);
    erase(devices_, id);
}

std::vector<TrustedDevice> InMemoryTrustedDeviceStore::allDevices() {
    std::lock_guard lock(mutex_);
    return values(devices_);
}

// The path must stay declared before the devices in the class: members are initialised in that
// order, and load reads the path already moved into place.
FileTrustedDeviceStore::FileTrustedDeviceStore(std::filesystem::path url)
    : url_(std::move(url)), devices_(load(url_)) {}

std::optional<TrustedDevice> FileTrustedDeviceStore::device(std::string_view id) {
    std::lock_guard lock(mutex_);
    return find(devices_, id);
}

void FileTrustedDeviceStore::save(const TrustedDevice& device) {
    std::lock_guard lock(mutex_);
    devices_.insert_or_assign(device.deviceID, device);
    persistLocked();
}

void FileTrustedDeviceStore::revoke(std::string_view id) {
    std::lock_guard lock(mutex_);
    erase(devices_, id);
    // Runs for an unknown ID too, so the file is then rewritten with the same records.
    persistLocked();
}

std::vector<TrustedDevice> FileTrustedDeviceStore::allDevices() {
    std::lock_guard lock(mutex_);
    return values(devices_);
}

// The caller holds the mutex during the write as well. Otherwise two changes at once could reach
// the file in the wrong order, and the older list would overwrite the newer one.
void FileTrustedDeviceStore::persistLocked() const {
    try {
        const std::string text = writeJsonText(encodeJson(values(devices_)));
        // The temporary file is created with mode 0600, so the secrets are never readable by others.
        writeFileAtomically(url_, text, {.mode = 0600});
    } catch (const std::exception&) {
        // The records in memory stay authoritative for this run.
    }
    ::chmod(url_.c_str(), 0600);
}

} // namespace cadenzio
