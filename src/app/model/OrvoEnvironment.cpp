/*
 * Turns the process's environment variables into the model's start options, with folder paths made
 * absolute where possible.
 */
#include "app/model/OrvoEnvironment.hpp"

#include <cstdlib>
#include <system_error>

namespace cadenzio {
namespace {

std::optional<std::filesystem::path> folderVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(value, error);
    // If the working folder cannot be determined, the path is used as it was given.
    return error ? std::filesystem::path(value) : absolute;
}

} // namespace

OrvoEnvironment OrvoEnvironment::fromProcess() {
    OrvoEnvironment environment;
    environment.libraryFolder = folderVariable("CADENZIO_ORVO_LIBRARY");
    environment.importFolder = folderVariable("CADENZIO_ORVO_IMPORT");
    // Only its presence counts, whatever the value.
    environment.showsLatestWhatsNew = std::getenv("CADENZIO_ORVO_WHATS_NEW") != nullptr;
    return environment;
}

} // namespace cadenzio
