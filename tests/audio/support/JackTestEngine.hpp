// A playback engine on the test's JACK client that keeps the shared test server's
// own 256-frame buffers: a JACK server has one buffer size for all its clients,
// and other tests play into the same server at the same time.
#pragma once

#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/support/TestJackSystem.hpp"

#include <string>

namespace cadenzio::testing {

class JackTestEngine {
public:
    JackTestEngine() { engine.configureAudioBuffer(256); }

    /// The shared test server as an output device (tests check that it runs first).
    static std::string sharedDeviceUID() { return "jack:" + *sharedJackServer(); }

    ManualMainQueue queue;
    TestJackSystem system;
    PlaybackEngine engine{queue, system, PlaybackEngine::noMIDIOutput, {}};
};

} // namespace cadenzio::testing
