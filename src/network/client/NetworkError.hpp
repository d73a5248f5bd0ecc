// A network failure as a device meets it: a system error (matched by its errno
// name), an error of the service discovery, or another kind, with the text that
// describes it. Descriptions are English whatever the process locale.
#pragma once

#include <string>

namespace cadenzio {

struct NetworkError {
    enum class Domain { posix, serviceDiscovery, other };

    Domain domain = Domain::other;
    /// The errno value, or the service discovery's own error number.
    int code = 0;
    std::string description;

    /// A system error with its English text ("Connection refused").
    static NetworkError posix(int errorNumber);
    /// An error of the avahi-daemon or its client library, with Avahi's text.
    static NetworkError serviceDiscovery(int avahiError);

    friend bool operator==(const NetworkError&, const NetworkError&) = default;
};

} // namespace cadenzio
