#pragma once
// The sound card through OpenAL Soft. Every voice is a source placed
// relative to a listener that never moves: the server has already worked
// out each sound's heading and gain, so OpenAL's own distance model is off
// and it only pitches, pans and mixes.
//
// Several devices may live in one process (tests); each makes its context
// current before it speaks to OpenAL.

#include "platform/engine/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rm {

class OpenAlAudioDevice : public AudioDevice {
public:
    // Null, with the reason in `error`, when no device or context can be had.
    static std::unique_ptr<OpenAlAudioDevice> open(std::string_view deviceName, std::string* error = nullptr);
    ~OpenAlAudioDevice() override;

    std::string name() const override { return m_name; }
    Buffer createBuffer(const AudioClip& clip) override;
    bool buffersKeepSamples() const override { return true; }  // OpenAL copies the data in
    void destroyBuffer(Buffer buffer) override;
    Voice startVoice(Buffer buffer, const VoiceParams& params, double offset, bool loop) override;
    void updateVoice(Voice voice, const VoiceParams& params) override;
    void pauseVoice(Voice voice, bool paused) override;
    void stopVoice(Voice voice) override;
    void releaseVoice(Voice voice) override;
    void endFrame() override;

    // Voices handed out and not yet taken back.
    size_t liveVoices() const { return m_live.size() + m_draining.size(); }
    // Seconds of sound the device has mixed since it opened: its own
    // timeline, which a stall of the game does not move. Negative when the
    // driver cannot tell.
    double clock() const;

private:
    OpenAlAudioDevice() = default;
    void makeCurrent() const;
    uint32_t takeSource();
    void recycle(uint32_t source);
    void reclaimDrained();
    void apply(uint32_t source, const VoiceParams& params);

    void* m_device = nullptr;   // ALCdevice*
    void* m_context = nullptr;  // ALCcontext*
    std::string m_name;
    std::unordered_set<uint32_t> m_buffers;
    std::unordered_set<uint32_t> m_live;
    std::vector<uint32_t> m_draining;
    std::vector<uint32_t> m_idle;
    std::unordered_set<uint32_t> m_allSources;
};

} // namespace rm
