#pragma once
// A sound emitter on a GameObject: one clip played with play(), any number
// of overlapping one-time sounds with playOneShot(), all sharing the
// source's volume, pitch and place in the world.
//
// The source only holds settings and voice ids; the audio server keeps the
// playing state on its own clock (real time × pitch, never the game's time
// scale), and the AudioSystem hands over position and settings each frame.
// isPlaying() is true while the clip or any one-time sound is heard (paused
// reads false). Disabling or deactivating the source stops it; play() on a
// disabled source does nothing. With playOnAwake the clip starts when the
// source is enabled, at that frame's audio step, so a builder may set the
// clip just after adding the component.
//
// Without an AudioSystem in the engine a source is silent and never plays.

#include "platform/engine/audio/AudioServer.h"
#include "platform/engine/core/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace rm {

class AudioSystem;
class Engine;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip) : m_clip(std::move(clip)) {}
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return m_clip; }
    // A new clip stops the one playing (one-time sounds go on).
    void setClip(AudioClipPtr clip);
    float pitch() const { return m_settings.pitch; }
    // 0..3; below 0 reads as 0 (no reverse play).
    void setPitch(float p);
    float volume() const { return m_settings.volume; }
    // 0..1.
    void setVolume(float v);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    bool mute() const { return m_settings.mute; }
    void setMute(bool m) { m_settings.mute = m; }
    float spatialBlend() const { return m_settings.spatialBlend; }
    // 0 = flat (music, UI, the player's own gun), 1 = placed in the world.
    void setSpatialBlend(float b);
    float minDistance() const { return m_settings.minDistance; }
    void setMinDistance(float d) { m_settings.minDistance = d; }
    float maxDistance() const { return m_settings.maxDistance; }
    void setMaxDistance(float d) { m_settings.maxDistance = d; }
    AudioRolloff rolloff() const { return m_settings.rolloff; }
    void setRolloff(AudioRolloff r) { m_settings.rolloff = r; }
    AudioBus bus() const { return m_settings.bus; }
    // Where it sits in the mix (see AudioServer); the world by default.
    void setBus(AudioBus b) { m_settings.bus = b; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool on) { m_playOnAwake = on; }

    void play();
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    void stop();
    void pause();
    void unpause();
    bool isPlaying() const;
    // Seconds into the clip of play().
    float time() const;
    void setTime(float seconds);

    // Plays `clip` at `position` from a temporary object that is destroyed
    // when the sound is over. Fully placed in the world, logarithmic
    // fall-off from 1 m; the caller may change the returned source's
    // settings this frame. Null (and nothing made) without a clip or audio.
    static AudioSource* playClipAtPoint(Engine& engine, AudioClipPtr clip, const glm::vec3& position,
                                        float volume = 1.0f);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

private:
    friend class AudioSystem;

    AudioClipPtr m_clip;
    VoiceSettings m_settings;
    bool m_loop = false;
    bool m_playOnAwake = true;
    bool m_justEnabled = false;
    bool m_destroyWhenDone = false;
    AudioSystem* m_system = nullptr;
    AudioServer::VoiceId m_voice = 0;
    std::vector<AudioServer::VoiceId> m_oneShots;

    AudioServer* server() const;
    // Playing or paused: the sound is not over yet.
    bool busy() const;
    AudioServer* connect();
    void detach();
    VoiceSettings currentSettings() const;
    // Called by the AudioSystem each frame while active and enabled.
    void sync(AudioServer& server);
};

} // namespace rm
