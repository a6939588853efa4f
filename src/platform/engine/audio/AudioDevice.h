#pragma once
// What renders sound: buffers of clip samples and voices that play them.
// A device keeps no game state. The engine's audio server decides what is
// playing, where and how loud on its own clock, and tells the device each
// frame; a device only makes it audible (OpenAL Soft) or does nothing at all
// (the null device, for headless runs and machines with no sound card).
//
// Voice parameters arrive final: the gain already holds the source volume,
// distance fall-off and the global volume; the direction is the sound's
// heading in listener space (+X right, +Y up, +Z ahead), unit length, or
// zero for a sound in the middle of the head.

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rm {

class AudioClip;

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    glm::vec3 direction{0.0f};
};

class AudioDevice {
public:
    using Buffer = uint32_t;  // 0 = none
    using Voice = uint32_t;   // 0 = none

    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    virtual bool isNull() const { return false; }

    virtual Buffer createBuffer(const AudioClip& clip) = 0;
    // True when a buffer holds its own copy of the clip's sound, so the clip
    // need not keep its samples while the buffer lives.
    virtual bool buffersKeepSamples() const { return false; }
    virtual void destroyBuffer(Buffer buffer) = 0;

    // Starts `buffer` `offset` seconds in (clip time). 0 when the device has
    // no voice left; the sound is then simply not heard.
    virtual Voice startVoice(Buffer buffer, const VoiceParams& params, double offset, bool loop) = 0;
    virtual void updateVoice(Voice voice, const VoiceParams& params) = 0;
    virtual void pauseVoice(Voice voice, bool paused) = 0;
    // Cuts the sound now.
    virtual void stopVoice(Voice voice) = 0;
    // Lets a one-time sound play out its last moments; the device takes the
    // voice back when it is silent.
    virtual void releaseVoice(Voice voice) = 0;
    // Called once a frame after the updates, for batching and housekeeping.
    virtual void endFrame() {}

    // The OpenAL Soft device on `deviceName` (empty: the system default), or
    // the null device with one log line when no sound card can be opened.
    static std::unique_ptr<AudioDevice> open(std::string_view deviceName = {});
};

} // namespace rm
