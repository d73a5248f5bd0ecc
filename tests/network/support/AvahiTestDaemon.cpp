/*
 * Checks whether the daemon answers and turns avahi-browse's text output into records a test can
 * compare. The check goes through the Avahi client library, while browsing runs the command-line
 * tool into a scratch file, splits each line at semicolons and unescapes the service name. Nothing
 * is kept between calls.
 */
#include "network/support/AvahiTestDaemon.hpp"

#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <avahi-client/client.h>
#include <avahi-common/simple-watch.h>

#include <cctype>
#include <chrono>
#include <sstream>

namespace cadenzio::testing {
namespace {

/// Undoes avahi-browse's escaping of names: "\032" is a decimal byte, "\." a character.
std::string unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In "Studio\032PC" the backslash is at 6, so "032" is read as decimal 32, a space, and i
        // moves to 9; the loop's own step then lands on "P".
        if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            result += static_cast<char>(std::stoi(text.substr(i + 1, 3)));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            result += text[++i];
        } else {
            result += text[i];
        }
    }
    return result;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream stream(line);
    // An empty field between semicolons is kept, so positions hold, but getline yields none after
    // a final semicolon: "a;;b;" gives "a", "" and "b".
    for (std::string part; std::getline(stream, part, ';');) parts.push_back(part);
    return parts;
}

} // namespace

bool avahiDaemonAnswers() {
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    if (!poll) return false;
    int error = 0;
    AvahiClient* client = avahi_client_new(
        avahi_simple_poll_get(poll), AvahiClientFlags(0), [](AvahiClient*, AvahiClientState, void*) {}, nullptr,
        &error);
    // Without the no-fail flag, client creation returns null when no daemon is there, so null also
    // means "not running".
    const bool running = client && avahi_client_get_state(client) == AVAHI_CLIENT_S_RUNNING;
    // The client uses the poll object's API, so it has to go first.
    if (client) avahi_client_free(client);
    avahi_simple_poll_free(poll);
    return running;
}

std::vector<BrowsedService> browseServices(const std::string& type) {
    ScratchFolder folder;
    // With -t the tool exits once it has listed what it knows, so the file is read only after the
    // wait.
    ChildProcess browse({"avahi-browse", "-rpt", type}, folder / "out.txt");
    browse.wait(std::chrono::seconds(20));
    std::vector<BrowsedService> services;
    std::stringstream output(readFile(folder / "out.txt"));
    for (std::string line; std::getline(output, line);) {
        const auto parts = fields(line);
        // =;interface;protocol;name;type;domain;host;address;port;txt
        if (parts.size() < 9 || parts[0] != "=") continue;
        services.push_back({unescaped(parts[3]), parts[4], parts[7], std::stoi(parts[8]),
                            parts.size() > 9 ? parts[9] : std::string()});
    }
    return services;
}

} // namespace cadenzio::testing
