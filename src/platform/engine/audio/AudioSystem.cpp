/*
 * Links the components to the audio server and runs the frame's audio step. Sources and listeners
 * register here by raw pointer, and the destructor cuts those links while the server is still
 * alive. In onAudio the listener and source settings go in first, then the server advances, then
 * finished temporary objects are destroyed.
 */
#include "platform/engine/audio/AudioSystem.h"

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>

namespace rm {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : m_engine(engine), m_server(std::move(device)) {
    m_engine.addSystem(this);
    m_engine.setService<AudioSystem>(this);
}

// Detaching makes each source call removeSource, so the loop runs over a copy of the list.
AudioSystem::~AudioSystem() {
    // Sources outliving us fall silent rather than reach a dead server.
    for (AudioSource* s : std::vector<AudioSource*>(m_sources)) s->detach();
    for (AudioListener* l : m_listeners) l->m_system = nullptr;
    m_listeners.clear();
    m_engine.removeSystem(this);
    // Withdraws the service only if it is still this one, leaving another system's registration in
    // place.
    if (m_engine.service<AudioSystem>() == this) m_engine.setService<AudioSystem>(nullptr);
}

AudioSystem* AudioSystem::of(Engine& engine) { return engine.service<AudioSystem>(); }

void AudioSystem::addSource(AudioSource* source) {
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end()) m_sources.push_back(source);
}

void AudioSystem::removeSource(AudioSource* source) {
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

// Removing first moves a listener already in the list to the back, the place listener() reads.
// With A and B listed, adding A again makes A the one that hears.
void AudioSystem::addListener(AudioListener* listener) {
    removeListener(listener);
    m_listeners.push_back(listener);
}

void AudioSystem::removeListener(AudioListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void AudioSystem::onAudio(Engine& engine) {
    if (AudioListener* l = listener()) m_server.setListener(l->transform().position(), l->transform().rotation());
    else m_server.setListener(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // A copy, so a change to m_sources during the calls cannot upset the loop.
    const std::vector<AudioSource*> sources = m_sources;
    for (AudioSource* s : sources)
        if (s->isActiveAndEnabled()) s->sync(m_server);

    // Comes after the syncs, so sounds started this frame already have their current settings.
    m_server.update(engine.time().unscaledDeltaTime());

    // Runs after the update, so an object can go in the same frame its sound ends. The isDestroyed
    // check avoids asking twice.
    for (AudioSource* s : m_sources)
        if (s->m_destroyWhenDone && !s->busy() && !s->gameObject().isDestroyed()) engine.destroy(&s->gameObject());
}

} // namespace rm
