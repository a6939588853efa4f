#pragma once
// A device that renders nothing and remembers everything it was told, so a
// test can check what the sound card would have been given.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rm::test {

class RecordingAudioDevice : public AudioDevice {
public:
    struct VoiceRecord {
        Buffer buffer = 0;
        std::string clip;
        VoiceParams params;
        double offset = 0.0;
        bool loop = false;
        bool paused = false;
        bool live = true;      // not stopped or released
        bool released = false; // left to play out
        int updates = 0;
        int startFrame = 0;    // frames ended before it started
    };

    // Shared with the test after the server takes ownership of the device.
    struct Journal {
        std::map<Buffer, std::string> buffers;
        // Like a sound card's driver: each buffer keeps the 16-bit sound it was given.
        bool copies = false;
        std::map<Buffer, std::vector<int16_t>> copied;
        std::map<Voice, VoiceRecord> voices;
        int starts = 0;
        int frames = 0;

        int live() const {
            int n = 0;
            for (auto& [id, v] : voices) n += v.live ? 1 : 0;
            return n;
        }
        // The one live voice playing `clip` (null if none or several).
        const VoiceRecord* liveVoice(const std::string& clip) const {
            const VoiceRecord* found = nullptr;
            for (auto& [id, v] : voices)
                if (v.live && v.clip == clip) {
                    if (found) return nullptr;
                    found = &v;
                }
            return found;
        }
    };

    explicit RecordingAudioDevice(Journal& journal) : m_j(journal) {}
    std::string name() const override { return "recording"; }

    Buffer createBuffer(const AudioClip& clip) override {
        const Buffer b = m_nextBuffer++;
        m_j.buffers[b] = clip.name();
        if (m_j.copies) m_j.copied[b] = clip.toPcm16();
        return b;
    }
    bool buffersKeepSamples() const override { return m_j.copies; }
    void destroyBuffer(Buffer b) override {
        m_j.buffers.erase(b);
        m_j.copied.erase(b);
    }

    Voice startVoice(Buffer b, const VoiceParams& p, double offset, bool loop) override {
        const Voice v = m_nextVoice++;
        VoiceRecord r;
        r.buffer = b;
        r.clip = m_j.buffers.count(b) ? m_j.buffers[b] : "?";
        r.params = p;
        r.offset = offset;
        r.loop = loop;
        r.startFrame = m_j.frames;
        m_j.voices[v] = r;
        ++m_j.starts;
        return v;
    }
    void updateVoice(Voice v, const VoiceParams& p) override {
        auto& r = m_j.voices.at(v);
        r.params = p;
        ++r.updates;
    }
    void pauseVoice(Voice v, bool paused) override { m_j.voices.at(v).paused = paused; }
    void stopVoice(Voice v) override { m_j.voices.at(v).live = false; }
    void releaseVoice(Voice v) override {
        auto& r = m_j.voices.at(v);
        r.live = false;
        r.released = true;
    }
    void endFrame() override { ++m_j.frames; }

private:
    Journal& m_j;
    Buffer m_nextBuffer = 1;
    Voice m_nextVoice = 1;
};

// A clip of `seconds` of a quiet tone, for clock tests.
inline AudioClipPtr testClip(const std::string& name, double seconds) {
    std::vector<float> s(size_t(seconds * AudioClip::kDefaultRate + 0.5), 0.25f);
    return AudioClip::make(name, std::move(s));
}

} // namespace rm::test
