#pragma once
// The silent device: hands out ids and renders nothing. Headless runs and
// machines with no sound card play through it; the server's clock still
// runs, so everything that asks "is it playing" behaves the same.

#include "platform/engine/audio/AudioDevice.h"

namespace rm {

class NullAudioDevice : public AudioDevice {
public:
    std::string name() const override { return "null"; }
    bool isNull() const override { return true; }
    Buffer createBuffer(const AudioClip&) override { return m_nextBuffer++; }
    void destroyBuffer(Buffer) override {}
    Voice startVoice(Buffer, const VoiceParams&, double, bool) override { return m_nextVoice++; }
    void updateVoice(Voice, const VoiceParams&) override {}
    void pauseVoice(Voice, bool) override {}
    void stopVoice(Voice) override {}
    void releaseVoice(Voice) override {}

private:
    Buffer m_nextBuffer = 1;
    Voice m_nextVoice = 1;
};

} // namespace rm
