#include "core/io/DiskReservation.hpp"

#include "core/io/DiskRoom.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace cadenzio {
namespace {

/// The bytes the reservations on each file system have taken and not yet written.
/// Used under its lock.
class Account {
public:
    static Account& shared() {
        static Account account;
        return account;
    }

    std::mutex mutex;

    std::uint64_t held(dev_t device) const {
        const auto found = unwritten_.find(device);
        return found == unwritten_.end() ? 0 : found->second;
    }
    void hold(dev_t device, std::uint64_t bytes) {
        if (bytes > 0) unwritten_[device] += bytes;
    }
    void release(dev_t device, std::uint64_t bytes) {
        const auto found = unwritten_.find(device);
        found->second -= bytes;
        if (found->second == 0) unwritten_.erase(found);
    }

private:
    std::map<dev_t, std::uint64_t> unwritten_;
};

} // namespace

DiskReservation::DiskReservation(const std::filesystem::path& folder, std::uint64_t bytes) : folder_(folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) device_ = info.st_dev;
    growTo(bytes);
}

DiskReservation::~DiskReservation() {
    if (!device_ || unwritten() == 0) return;
    Account& account = Account::shared();
    const std::scoped_lock lock(account.mutex);
    account.release(*device_, unwritten());
}

void DiskReservation::growTo(std::uint64_t bytes) {
    if (bytes <= taken_) return;
    Account& account = Account::shared();
    const std::scoped_lock lock(account.mutex);
    const std::uint64_t before = unwritten();
    const std::uint64_t heldByOthers = device_ ? account.held(*device_) - before : 0;
    if (const std::optional<DiskRoom> room = DiskRoom::of(folder_))
        room->forFile(std::min(taken_, written_), heldByOthers).ensure(bytes);
    taken_ = bytes;
    if (device_) account.hold(*device_, unwritten() - before);
}

void DiskReservation::wrote(std::uint64_t bytes) {
    if (bytes <= written_) return;
    const std::uint64_t before = unwritten();
    written_ = bytes;
    if (!device_ || unwritten() == before) return;
    Account& account = Account::shared();
    const std::scoped_lock lock(account.mutex);
    account.release(*device_, before - unwritten());
}

} // namespace cadenzio
