/*
 * Holds two process-wide values, the type behind a mutex and the port as an atomic, so that
 * threads can read and set them concurrently.
 */
#include "network/identity/SyncFlavor.hpp"

#include "core/product/CadenzioConstants.hpp"

#include <atomic>
#include <mutex>

namespace cadenzio::SyncFlavor {
namespace {

std::mutex& typeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& typeSlot() {
    // Made on first use, so it is ready even while other globals are still being initialised.
    static std::string type{CadenzioConstants::bonjourServiceType};
    return type;
}

std::atomic<std::uint16_t> port{CadenzioConstants::syncPort};

} // namespace

std::string serviceType() {
    std::lock_guard lock(typeMutex());
    // The copy is made under the lock, and a later setServiceType() does not change it.
    return typeSlot();
}

void setServiceType(std::string type) {
    std::lock_guard lock(typeMutex());
    typeSlot() = std::move(type);
}

std::uint16_t defaultPort() { return port.load(); }
void setDefaultPort(std::uint16_t value) { port.store(value); }

void useOrvo() {
    setServiceType(std::string(CadenzioConstants::orvoBonjourServiceType));
    setDefaultPort(CadenzioConstants::orvoSyncPort);
}

} // namespace cadenzio::SyncFlavor
