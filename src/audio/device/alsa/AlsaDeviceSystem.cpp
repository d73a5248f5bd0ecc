/*
 * Finds playback devices in two passes: the cards' control interfaces give IDs and names without
 * opening a PCM, then each PCM is opened briefly for its channel count and names. What a device
 * reported is remembered by uid, so one that cannot be opened later is still listed. The uid
 * carries card ID and device number, from which opening a listed device rebuilds the PCM name
 * without another scan.
 */
#include "audio/device/alsa/AlsaDeviceSystem.hpp"

#include "audio/device/alsa/AlsaOutputDevice.hpp"

#include <alsa/asoundlib.h>

namespace cadenzio {
namespace {

struct PlaybackDevice {
    std::string uid;
    std::string pcmName;
    std::string name;
};

/// Every playback device of every card, without opening them.
std::vector<PlaybackDevice> playbackDevices() {
    std::vector<PlaybackDevice> found;
    // -1 asks for the first card, and snd_card_next sets it back to -1 after the last; the device
    // loop below works the same way.
    int card = -1;
    while (snd_card_next(&card) >= 0 && card >= 0) {
        snd_ctl_t* control = nullptr;
        if (snd_ctl_open(&control, ("hw:" + std::to_string(card)).c_str(), 0) < 0) continue;
        snd_ctl_card_info_t* cardInfo = nullptr;
        snd_ctl_card_info_alloca(&cardInfo);
        if (snd_ctl_card_info(control, cardInfo) < 0) {
            snd_ctl_close(control);
            continue;
        }
        const std::string cardID = snd_ctl_card_info_get_id(cardInfo);
        const std::string cardName = snd_ctl_card_info_get_name(cardInfo);
        int device = -1;
        while (snd_ctl_pcm_next_device(control, &device) >= 0 && device >= 0) {
            snd_pcm_info_t* pcmInfo = nullptr;
            snd_pcm_info_alloca(&pcmInfo);
            snd_pcm_info_set_device(pcmInfo, static_cast<unsigned>(device));
            snd_pcm_info_set_subdevice(pcmInfo, 0);
            snd_pcm_info_set_stream(pcmInfo, SND_PCM_STREAM_PLAYBACK);
            // A device without a playback stream fails here, so capture-only devices are passed
            // over.
            if (snd_ctl_pcm_info(control, pcmInfo) < 0) continue;
            const std::string number = std::to_string(device);
            found.push_back({std::string(AlsaDeviceSystem::uidPrefix) + cardID + "," + number,
                             "hw:CARD=" + cardID + ",DEV=" + number, cardName + ": " + snd_pcm_info_get_name(pcmInfo)});
        }
        snd_ctl_close(control);
    }
    return found;
}

std::string pcmNameOf(const std::string& uid) {
    // Needs the prefix, which open() checks: "alsa:PCH,0" leaves "PCH,0", and the split at the
    // last comma gives "hw:CARD=PCH,DEV=0".
    const std::string rest = uid.substr(AlsaDeviceSystem::uidPrefix.size());
    const auto comma = rest.rfind(',');
    if (comma == std::string::npos) return {};
    return "hw:CARD=" + rest.substr(0, comma) + ",DEV=" + rest.substr(comma + 1);
}

} // namespace

std::vector<AudioDeviceInfo> AlsaDeviceSystem::outputDevices() {
    std::vector<AudioDeviceInfo> devices;
    for (const PlaybackDevice& candidate : playbackDevices()) {
        const auto device = AlsaOutputDevice::open(candidate.pcmName);
        // Taken after the open, so the lock covers lastSeen_ and not the time the hardware takes.
        std::lock_guard guard(mutex_);
        if (!device) {
            // A device that has not opened before has no entry and is left out.
            if (const auto seen = lastSeen_.find(candidate.uid); seen != lastSeen_.end())
                devices.push_back(seen->second);
            continue;
        }
        AudioDeviceInfo info;
        info.uid = candidate.uid;
        info.name = candidate.name.empty() ? candidate.uid : candidate.name;
        info.outputChannelCount = device->channelCount();
        info.deviceID = deviceIDForUID(candidate.uid);
        info.outputChannelNames = device->channelNames();
        lastSeen_[candidate.uid] = info;
        devices.push_back(std::move(info));
    }
    return devices;
}

std::unique_ptr<AudioDevice> AlsaDeviceSystem::open(const AudioDeviceInfo& device) {
    if (!device.uid.starts_with(uidPrefix)) return nullptr;
    const std::string pcmName = pcmNameOf(device.uid);
    if (pcmName.empty()) return nullptr;
    return AlsaOutputDevice::open(pcmName);
}

} // namespace cadenzio
