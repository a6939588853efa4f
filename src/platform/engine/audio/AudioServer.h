#pragma once
// The audio server: voices that play clips, a listener and the global
// volume, with no knowledge of GameObjects (components adapt to it through
// voice ids, see AudioSource).
//
// The server owns the truth of what is playing. Each voice keeps its own
// position in its clip on the server's clock, which `update` advances by
// the frame's unscaled time × the voice's pitch: a one-second clip at pitch
// 2 is over after half a second, whatever the game's time scale, and a
// headless run stays repeatable to the frame. The device is told what to
// render and is never asked what it did.
//
// Clock detail: a sound asked for during a frame starts on the device at
// that frame's `update`, and the clock then runs for that frame, so after an
// update `time` reads where the device will be at the next update.
//
// Ids are an index and a generation; 0 is none and a stale id does nothing.
//
// The mix: every voice rides a bus. The ambience sits under the rest at
// kAmbienceLevel. The player's own shots lead: when one starts, the world
// and the ambience duck (kWorldDuck, kAmbienceDuck at
// full depth) for kDuckHold seconds and come back over kDuckRelease, on the
// server's clock; the player's hands and the menus are never ducked. All of
// it sits under the global volume.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rm {

enum class AudioRolloff {
    Logarithmic,  // min / distance, held from the max distance on
    Linear,       // 1 at the min distance down to 0 at the max distance
};

enum class AudioBus {
    World,       // placed sounds of the world: enemies' shots, steps, shouts, impacts
    Ambience,    // beds under a level
    Player,      // the player's own hands: reloads, the empty click
    PlayerShot,  // the player's own shots: in front of everything
    Menu,        // menus and music
};

// How one voice is heard; a source hands these over every frame.
struct VoiceSettings {
    AudioBus bus = AudioBus::World;
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // 0..3; also the speed of the clock
    bool mute = false;         // silent, but time goes on
    glm::vec3 position{0.0f};  // world
    float spatialBlend = 0.0f; // 0 = flat in the head, 1 = fully placed in the world
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
};

class AudioServer {
public:
    using VoiceId = uint64_t;

    explicit AudioServer(std::unique_ptr<AudioDevice> device);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    AudioDevice& device() { return *m_device; }
    const AudioDevice& device() const { return *m_device; }

    // A voice lives until destroyed and can play one clip at a time.
    VoiceId createVoice();
    void destroyVoice(VoiceId id);
    bool valid(VoiceId id) const { return slot(id) != nullptr; }

    // From the start (again, if it was playing); unpauses.
    void play(VoiceId id, AudioClipPtr clip, bool loop);
    // A voice of its own that frees itself when the clip ends. Returns 0
    // for no clip. Its gain is the settings' volume × volumeScale.
    VoiceId playOneShot(AudioClipPtr clip, const VoiceSettings& settings, float volumeScale = 1.0f);
    void stop(VoiceId id);
    // Pausing a voice that is not playing does nothing.
    void setPaused(VoiceId id, bool paused);
    void setLoop(VoiceId id, bool loop);
    void setSettings(VoiceId id, const VoiceSettings& settings);

    // Playing and not paused.
    bool isPlaying(VoiceId id) const;
    bool isPaused(VoiceId id) const;
    // Seconds into the clip (at pitch 1 clip time).
    double time(VoiceId id) const;
    // Moves a voice within its clip; a playing voice restarts there.
    void setTime(VoiceId id, double seconds);
    AudioClipPtr clip(VoiceId id) const;

    void setListener(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 listenerPosition() const { return m_listenerPosition; }
    // The global volume, 0..1: multiplies every gain the device is given.
    void setVolume(float volume);
    float volume() const { return m_volume; }
    // Holds every voice where it is (window focus lost) until released.
    void setPausedAll(bool paused) { m_pausedAll = paused; }
    bool pausedAll() const { return m_pausedAll; }

    // Once a frame, with the frame's unscaled seconds.
    void update(double dt);

    size_t playingCount() const;
    // What the device is given for this voice now.
    VoiceParams params(VoiceId id) const;
    // 0..1: how much of a placed sound is left at `distance`.
    static float attenuation(const VoiceSettings& settings, float distance);

    static constexpr float kAmbienceLevel = 0.75f;
    static constexpr float kWorldDuck = 0.5f;     // the share of the world's gain left under a fresh shot
    static constexpr float kAmbienceDuck = 0.4f;
    static constexpr double kDuckHold = 0.12;
    static constexpr double kDuckRelease = 0.4;
    static constexpr double kForgetAfter = 20.0;
    // Clips the server holds a device buffer for (tests).
    size_t bufferedClipCount() const { return m_buffers.size(); }
    // What the mix gives a bus now (before the global volume).
    float busGain(AudioBus bus) const;

private:
    struct Voice {
        uint32_t generation = 1;
        bool used = false;
        bool oneShot = false;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        bool pendingStart = false;
        bool devicePaused = false;
        float volumeScale = 1.0f;
        double time = 0.0;
        AudioClipPtr clip;
        VoiceSettings settings;
        AudioDevice::Voice deviceVoice = 0;
    };

    std::unique_ptr<AudioDevice> m_device;
    std::vector<Voice> m_voices;
    std::vector<uint32_t> m_free;
    // Device buffers by clip id. One whose clip no voice holds for kForgetAfter
    // seconds goes, and the clip's samples with it (made again when next
    // played): a level's sounds do not stay in memory through the next. A
    // device whose buffers copy the sound has the only copy while they live.
    struct ClipBuffer {
        AudioDevice::Buffer buffer = 0;
        std::weak_ptr<const AudioClip> clip;
        double lastHeld = 0.0;
    };
    std::unordered_map<uint64_t, ClipBuffer> m_buffers;
    double m_clock = 0.0, m_nextSweep = 0.0;
    void forgetIdleClips();
    glm::vec3 m_listenerPosition{0.0f};
    glm::quat m_listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_volume = 1.0f;
    bool m_pausedAll = false;
    // Seconds since the player's last shot started; huge when none has.
    double m_sinceLead = 1e9;

    Voice* slot(VoiceId id);
    const Voice* slot(VoiceId id) const;
    VoiceId allocate();
    void release(uint32_t index);
    void silence(Voice& v);
    VoiceParams paramsOf(const Voice& v) const;
    AudioDevice::Buffer bufferFor(const AudioClipPtr& clip);
};

} // namespace rm
