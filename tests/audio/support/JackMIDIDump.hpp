// jack_midi_dump as a real receiver of MIDI: it runs on the shared test server
// with an input port of its own and writes each message it receives into a file
// the test reads back.
#pragma once

#include "audio/support/MediaFixtures.hpp"
#include "support/ChildProcess.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio::testing {

class JackMIDIDump {
public:
    /// Starts jack_midi_dump under a client name no other test process uses.
    JackMIDIDump();
    ~JackMIDIDump();
    JackMIDIDump(const JackMIDIDump&) = delete;
    JackMIDIDump& operator=(const JackMIDIDump&) = delete;

    /// The full name of its input port.
    const std::string& portName() const { return portName_; }
    /// Ends the program.
    void stop() { process_->terminate(); }

    /// The bytes of each message received so far, in order.
    std::vector<std::vector<std::uint8_t>> messages() const;
    /// Waits up to 5 s until at least `count` messages were received; all of them.
    std::vector<std::vector<std::uint8_t>> waitForMessages(std::size_t count) const;

private:
    test::TempFolder folder_;
    std::string portName_;
    std::unique_ptr<ChildProcess> process_;
};

} // namespace cadenzio::testing
