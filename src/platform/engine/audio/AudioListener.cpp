/*
 * Forwards the global volume and pause to the audio server of the engine's AudioSystem, and
 * registers each enabled listener with that system.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"

namespace rm {

AudioListener::~AudioListener() { detach(); }

void AudioListener::setVolume(Engine& engine, float volume) {
    if (AudioSystem* s = AudioSystem::of(engine)) s->server().setVolume(volume);
}

float AudioListener::volume(Engine& engine) {
    AudioSystem* s = AudioSystem::of(engine);
    // Without an audio system, volume reads as 1 and pause as false, and the setters do nothing.
    return s ? s->server().volume() : 1.0f;
}

void AudioListener::setPause(Engine& engine, bool paused) {
    if (AudioSystem* s = AudioSystem::of(engine)) s->server().setPausedAll(paused);
}

bool AudioListener::pause(Engine& engine) {
    AudioSystem* s = AudioSystem::of(engine);
    return s && s->server().pausedAll();
}

void AudioListener::onEnable() {
    m_system = AudioSystem::of(engine());
    if (m_system) m_system->addListener(this);
}

void AudioListener::onDisable() { detach(); }

// Shared by onDisable() and the destructor; clearing the pointer makes the second call harmless.
void AudioListener::detach() {
    if (m_system) m_system->removeListener(this);
    m_system = nullptr;
}

void AudioListener::describe(Describer& d) const {
    // Being enabled is not enough: the system must have this listener as its current one.
    d.field("hearing", m_system && m_system->listener() == this);
}

} // namespace rm
