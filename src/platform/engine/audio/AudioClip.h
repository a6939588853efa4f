#pragma once
// A sound held in memory: mono float samples at a fixed rate, a name, and an
// id that stays unique for the run (devices cache their upload by it).
//
// Clips are immutable once made and shared: sources and the library hold
// them through AudioClipPtr, so a clip outlives every voice that plays it.
// A deferred clip has its name and id at once and makes its samples the
// first time anything asks for them (from any thread). Its maker is
// deterministic, so the audio server may forget the samples of a clip
// nobody is playing and they are made again, the same, on the next use;
// its length and rate stay known without them.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kDefaultRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);
    static AudioClipPtr make(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);
    // `maker` runs on first use; a null result reads as silence.
    static AudioClipPtr deferred(std::string name, std::function<AudioClipPtr()> maker);

    const std::string& name() const { return m_name; }
    uint64_t id() const { return m_id; }
    int sampleRate() const;
    int channels() const { return 1; }
    // Valid until the clip's samples are next forgotten.
    const std::vector<float>& samples() const { return made().m_samples; }
    size_t sampleCount() const;
    // Seconds at pitch 1.
    double length() const;
    // False for a deferred clip whose samples nobody has asked for yet.
    bool synthesised() const;
    // False for a deferred clip whose samples are not in memory now.
    bool holdsSamples() const;
    // Drops a deferred clip's samples until they are next asked for; a clip
    // made whole at once keeps them. Not while anyone reads samples().
    void forget() const;

    // Signed 16-bit copy, clamped, for devices that take integer PCM.
    std::vector<int16_t> toPcm16() const;
    float peak() const;
    float rms() const;

    // A 16-bit mono WAV file, for looking at a sound outside the game.
    bool writeWav(const std::string& path) const;

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_rate;
    uint64_t m_id;
    // Deferred clips: what makes the samples, and what it made.
    struct Deferred {
        std::function<AudioClipPtr()> maker;
        std::mutex mutex;
        AudioClipPtr clip;
        std::atomic<bool> done{false};  // made at least once: the figures below hold
        size_t count = 0;
        int rate = kDefaultRate;
    };
    std::unique_ptr<Deferred> m_deferred;

    const AudioClip& made() const { return m_deferred ? makeNow() : *this; }
    const AudioClip& makeNow() const;
};

} // namespace rm
