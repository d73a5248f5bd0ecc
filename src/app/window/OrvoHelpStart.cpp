/*
 * Maps one environment variable to start-up state, with unset, empty and filled as three separate
 * results; fromProcess reads it.
 */
#include "app/window/OrvoHelpStart.hpp"

#include <cstdlib>

namespace cadenzio {

OrvoHelpStart OrvoHelpStart::from(const char* value) {
    if (!value) return {};
    if (*value == '\0') return {true, std::nullopt};
    return {true, std::string(value)};
}

OrvoHelpStart OrvoHelpStart::fromProcess() { return from(std::getenv(variable)); }

} // namespace cadenzio
