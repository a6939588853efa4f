#pragma once
// The engine's audio: owns the audio server and, at the frame's audio step
// (after render), hands it the listener's pose and every active source's
// position and settings, advances the sound clock by the frame's unscaled
// time, and removes the temporary objects of playClipAtPoint whose sound is
// over.
//
// Made once per engine by the application (or a test) with the device to
// play through; it registers itself with the engine as a system and as the
// AudioSystem service, and undoes both when destroyed (which must happen
// before the engine goes; sources still alive then simply fall silent).
// Headless runs pass a NullAudioDevice; the clock runs the same.
//
//   auto audio = std::make_unique<AudioSystem>(engine, AudioDevice::open());

#include "platform/engine/audio/AudioServer.h"
#include "platform/engine/core/EngineSystem.h"

#include <memory>
#include <vector>

namespace rm {

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* of(Engine& engine);

    AudioServer& server() { return m_server; }
    const AudioServer& server() const { return m_server; }
    AudioListener* listener() const { return m_listeners.empty() ? nullptr : m_listeners.back(); }
    size_t sourceCount() const { return m_sources.size(); }

    void onAudio(Engine& engine) override;

    // Sources and listeners sign in and out themselves.
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);
    void addListener(AudioListener* listener);
    void removeListener(AudioListener* listener);

private:
    Engine& m_engine;
    AudioServer m_server;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
};

} // namespace rm
