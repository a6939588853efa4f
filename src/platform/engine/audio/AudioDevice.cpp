/*
 * Tries OpenAL first and falls back to the null device, so callers get a device to talk to either
 * way and need no separate path for silence.
 */
#include "platform/engine/audio/AudioDevice.h"

#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/audio/OpenAlAudioDevice.h"
#include "platform/engine/core/Log.h"

namespace rm {

std::unique_ptr<AudioDevice> AudioDevice::open(std::string_view deviceName) {
    std::string error;
    if (auto device = OpenAlAudioDevice::open(deviceName, &error)) {
        Log::debugf("audio: playing through {}", device->name());
        return device;
    }
    Log::warningf("audio: {}; the game plays without sound", error);
    return std::make_unique<NullAudioDevice>();
}

} // namespace rm
