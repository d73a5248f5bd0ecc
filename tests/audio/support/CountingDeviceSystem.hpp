// Devices whose I/O callback counts the heap allocations and frees made inside
// it, so that a test can show that the render thread allocates and frees
// nothing while a real device drives it, and logs each cycle's time stamp and render times, so that
// it can tell whose doing a dropout was.
#pragma once

#include "audio/device/AudioDevice.hpp"
#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/AudioStreamFormat.hpp"
#include "audio/support/RenderCycleLog.hpp"
#include "support/AllocationCounter.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace cadenzio::testing {

// Wraps another device system, and each device opened from it, without changing what they do. A
// wrapped device registers its own callback with the real one, measures around the caller's
// callback and adds the results here. Devices keep a reference to this object, and it keeps one to
// the inner system, so the inner system must outlive it and it must outlive the devices.
class CountingDeviceSystem final : public AudioDeviceSystem {
public:
    using ThreadTimesSource = RenderThreadTimes (*)();

    // The time source is a plain function pointer called twice in each cycle. A test can pass its
    // own to get chosen times.
    explicit CountingDeviceSystem(AudioDeviceSystem& inner, ThreadTimesSource threadTimes = RenderThreadTimes::now)
        : inner_(inner), threadTimes_(threadTimes) {}

    std::vector<AudioDeviceInfo> outputDevices() override { return inner_.outputDevices(); }
    std::unique_ptr<AudioDevice> open(const AudioDeviceInfo& device) override {
        auto opened = inner_.open(device);
        // A failed open is passed on as null, so the caller sees the same failure as without the
        // wrapper.
        if (!opened) return nullptr;
        return std::make_unique<CountingDevice>(std::move(opened), *this);
    }

    /// Allocations and frees made inside the callbacks, and how many callbacks ran.
    std::atomic<std::uint64_t> allocations{0};
    std::atomic<std::uint64_t> frees{0};
    // Finding no allocations proves something only if this is above zero. The counters are atomic
    // because the callback may run on another thread than the test that reads them.
    std::atomic<std::uint64_t> cycles{0};
    // Shared by all devices opened from this system, like the counters.
    RenderCycleLog renderCycles;

private:
    class CountingDevice final : public AudioDevice {
    public:
        CountingDevice(std::unique_ptr<AudioDevice> inner, CountingDeviceSystem& system)
            : inner_(std::move(inner)), system_(system) {}
        std::optional<double> nominalSampleRate() const override { return inner_->nominalSampleRate(); }
        bool setNominalSampleRate(double rate) override { return inner_->setNominalSampleRate(rate); }
        std::optional<std::uint32_t> bufferFrameSize() const override { return inner_->bufferFrameSize(); }
        bool setBufferFrameSize(std::uint32_t frames) override { return inner_->setBufferFrameSize(frames); }
        bool sharesBufferSizeWithOtherClients() const override { return inner_->sharesBufferSizeWithOtherClients(); }
        std::optional<AudioStreamDescription> outputStreamFormat() const override {
            return inner_->outputStreamFormat();
        }
        bool setOutputStreamFormat(const AudioStreamDescription& format) override {
            return inner_->setOutputStreamFormat(format);
        }
        std::optional<std::uint32_t> outputLatencyFrames() const override { return inner_->outputLatencyFrames(); }
        int createIOProc(IOProc proc, LostHandler lost, void* clientData) override {
            // The caller's handlers are stored before the registration below, so they are in place
            // by the time the inner device can call back.
            proc_ = proc;
            lost_ = lost;
            clientData_ = clientData;
            // The inner device gets this object as client data, so both static callbacks can find
            // their way back to it.
            return inner_->createIOProc(&CountingDevice::counted, &CountingDevice::wentAway, this);
        }
        void destroyIOProc() override { inner_->destroyIOProc(); }
        int start() override {
            // The format stays fixed while the device runs.
            format_ = inner_->outputStreamFormat();
            // Noted before the inner start, so that it precedes the first cycle the device
            // records.
            system_.renderCycles.noteStart();
            return inner_->start();
        }
        void stop() override { inner_->stop(); }
        bool runsOnItsOwnClock() const override { return inner_->runsOnItsOwnClock(); }

    private:
        static void counted(void* self, const AudioTimeStamp& time, const AudioBufferList& output) {
            auto& device = *static_cast<CountingDevice*>(self);
            CountingDeviceSystem& system = device.system_;
            // The counted span covers both time readings and the caller's callback, so a time
            // source that allocates would show up as well. The totals are taken before the frame
            // count and the log entry, which keeps this wrapper's own bookkeeping out of them.
            const AllocationCounter counter;
            const RenderThreadTimes start = system.threadTimes_();
            device.proc_(device.clientData_, time, output);
            const RenderThreadTimes end = system.threadTimes_();
            system.allocations += counter.count();
            system.frees += counter.frees();
            ++system.cycles;
            // Without a known format the buffer's length in frames cannot be worked out, so the
            // cycle is logged with 0 frames.
            const std::size_t frames = device.format_ ? AudioStreamFormat::frameCount(output, *device.format_) : 0;
            system.renderCycles.record(RenderCycle::between(start, end, time, static_cast<std::uint32_t>(frames)));
        }

        static void wentAway(void* self) {
            auto& device = *static_cast<CountingDevice*>(self);
            // The caller may register without a lost handler, so it is tested before the call. It
            // gets the caller's client data, not this wrapper.
            if (device.lost_) device.lost_(device.clientData_);
        }

        std::unique_ptr<AudioDevice> inner_;
        CountingDeviceSystem& system_;
        IOProc proc_ = nullptr;
        LostHandler lost_ = nullptr;
        void* clientData_ = nullptr;
        std::optional<AudioStreamDescription> format_;
    };

    AudioDeviceSystem& inner_;
    const ThreadTimesSource threadTimes_;
};

} // namespace cadenzio::testing
