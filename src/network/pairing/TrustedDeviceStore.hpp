// Where the server keeps the devices that paired with it: an interface shared by
// the server's security object and the application, with a store that lives in
// memory and one that keeps the records in a JSON file with owner-only access.
// The devices and the file choose the IDs, so the records are kept in order of
// their IDs: each lookup costs log n comparisons whatever the IDs are.
#pragma once

#include "network/pairing/TrustedDevice.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

class TrustedDeviceStore {
public:
    virtual ~TrustedDeviceStore() = default;

    virtual std::optional<TrustedDevice> device(std::string_view id) = 0;
    /// Stores the record under its device ID, replacing any earlier one.
    virtual void save(const TrustedDevice& device) = 0;
    virtual void revoke(std::string_view id) = 0;
    /// Every record, in no particular order.
    virtual std::vector<TrustedDevice> allDevices() = 0;
};

class InMemoryTrustedDeviceStore final : public TrustedDeviceStore {
public:
    std::optional<TrustedDevice> device(std::string_view id) override;
    void save(const TrustedDevice& device) override;
    void revoke(std::string_view id) override;
    std::vector<TrustedDevice> allDevices() override;

private:
    std::mutex mutex_;
    std::map<std::string, TrustedDevice, std::less<>> devices_;
};

/// Loads the file once; a missing or undecodable file gives an empty store. Every
/// save or revoke rewrites the whole file atomically with permissions 0600; a
/// failed write leaves the change in memory only.
class FileTrustedDeviceStore final : public TrustedDeviceStore {
public:
    explicit FileTrustedDeviceStore(std::filesystem::path url);

    std::optional<TrustedDevice> device(std::string_view id) override;
    void save(const TrustedDevice& device) override;
    void revoke(std::string_view id) override;
    std::vector<TrustedDevice> allDevices() override;

    const std::filesystem::path& url() const { return url_; }

private:
    void persistLocked() const;

    const std::filesystem::path url_;
    std::mutex mutex_;
    std::map<std::string, TrustedDevice, std::less<>> devices_;
};

} // namespace cadenzio
