/*
 * Drives one lasting server voice for play and a list of short-lived ones for playOneShot, all fed
 * from the same stored settings. The link to the audio system is made in awake or at the first
 * play, and detach ends it. Setters such as volume and pitch change only the stored values; sync
 * carries them to the server each frame, along with the object's position, and also starts a clip
 * that should play on enabling. Until the link exists, stop, pause and the queries do nothing or
 * read as silent.
 */
#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace rm {
namespace {

// Out-of-range settings clamp; a NaN leaves the old value.
void setClamped(float& field, float v, float lo, float hi) {
    if (std::isfinite(v)) field = std::clamp(v, lo, hi);
}

} // namespace

AudioSource::~AudioSource() { detach(); }

AudioServer* AudioSource::server() const { return m_system ? &m_system->server() : nullptr; }

// Tried again on each play while there is no link, so a source that woke before the audio system
// existed can still join it later.
AudioServer* AudioSource::connect() {
    if (!m_system && attached()) {
        m_system = AudioSystem::of(engine());
        if (m_system) m_system->addSource(this);
    }
    return server();
}

// Reached from onDestroy, the destructor and the audio system's own destructor; the null check
// makes repeats harmless. The voices must go while m_system is still set, as it leads to the
// server.
void AudioSource::detach() {
    if (!m_system) return;
    AudioServer& s = m_system->server();
    s.destroyVoice(m_voice);
    for (auto id : m_oneShots) s.stop(id);
    m_voice = 0;
    m_oneShots.clear();
    m_system->removeSource(this);
    m_system = nullptr;
}

// The position comes from the transform on every call, so the one in m_settings counts only while
// the source is unattached.
VoiceSettings AudioSource::currentSettings() const {
    VoiceSettings s = m_settings;
    if (attached()) s.position = transform().position();
    return s;
}

void AudioSource::setClip(AudioClipPtr clip) {
    // Setting the same clip again must not cut off the sound that is playing.
    if (clip == m_clip) return;
    m_clip = std::move(clip);
    // Before the first play m_voice is 0, which the server ignores.
    if (AudioServer* s = server()) s->stop(m_voice);
}

void AudioSource::setPitch(float p) { setClamped(m_settings.pitch, p, 0.0f, 3.0f); }
void AudioSource::setVolume(float v) { setClamped(m_settings.volume, v, 0.0f, 1.0f); }
void AudioSource::setSpatialBlend(float b) { setClamped(m_settings.spatialBlend, b, 0.0f, 1.0f); }

void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    if (AudioServer* s = server()) s->setLoop(m_voice, loop);
}

void AudioSource::play() {
    // Clears the mark left by onEnable, or the next sync could act on it after this call had
    // already dealt with playback.
    m_justEnabled = false;
    if (!isActiveAndEnabled()) {
        Log::once(LogLevel::Debug, "audio.play.disabled", "audio: play() on a disabled audio source does nothing");
        return;
    }
    AudioServer* s = connect();
    if (!s) return;
    // The voice is made on first use and kept, so later calls restart the same one.
    if (!s->valid(m_voice)) m_voice = s->createVoice();
    // Handed over before the start, so the voice does not begin with the defaults or with a stale
    // position.
    s->setSettings(m_voice, currentSettings());
    s->play(m_voice, m_clip, m_loop);
}

// Leaves m_justEnabled alone: a one-time sound does not cancel the clip due to start on enabling.
void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioServer* s = connect();
    if (!s) return;
    if (auto id = s->playOneShot(std::move(clip), currentSettings(), volumeScale)) m_oneShots.push_back(id);
}

// Also cancels a start still waiting from onEnable, so enabling and then stopping in one frame
// stays silent.
void AudioSource::stop() {
    m_justEnabled = false;
    AudioServer* s = server();
    if (!s) return;
    s->stop(m_voice);
    for (auto id : m_oneShots) s->stop(id);
    m_oneShots.clear();
}

// Holds only the sounds under way now; one started later plays, even before unpause is called.
void AudioSource::pause() {
    if (AudioServer* s = server()) {
        s->setPaused(m_voice, true);
        for (auto id : m_oneShots) s->setPaused(id, true);
    }
}

void AudioSource::unpause() {
    if (AudioServer* s = server()) {
        s->setPaused(m_voice, false);
        for (auto id : m_oneShots) s->setPaused(id, false);
    }
}

bool AudioSource::isPlaying() const {
    const AudioServer* s = server();
    if (!s) return false;
    if (s->isPlaying(m_voice)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [s](auto id) { return s->isPlaying(id); });
}

// Paused counts here, unlike in isPlaying, so the audio system does not destroy a temporary object
// whose sound is merely on hold.
bool AudioSource::busy() const {
    const AudioServer* s = server();
    if (!s) return false;
    auto alive = [s](AudioServer::VoiceId id) { return s->isPlaying(id) || s->isPaused(id); };
    return alive(m_voice) || std::any_of(m_oneShots.begin(), m_oneShots.end(), alive);
}

float AudioSource::time() const {
    const AudioServer* s = server();
    return s ? float(s->time(m_voice)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (AudioServer* s = server()) s->setTime(m_voice, seconds);
}

AudioSource* AudioSource::playClipAtPoint(Engine& engine, AudioClipPtr clip, const glm::vec3& position, float volume) {
    // Checked before anything is made, so a failed call leaves no empty object in the scene.
    if (!clip || !AudioSystem::of(engine)) return nullptr;
    GameObject* o = engine.createObject("One shot audio");
    o->transform().setPosition(position);
    auto* source = o->addComponent<AudioSource>(std::move(clip));
    source->setPlayOnAwake(false);
    source->setSpatialBlend(1.0f);
    source->setVolume(volume);
    source->m_destroyWhenDone = true;
    // Only marks the voice for a start. If the caller changes a setting before the audio step,
    // sync hands it over again before the sound begins.
    source->play();
    return source;
}

void AudioSource::awake() { connect(); }

void AudioSource::onEnable() { m_justEnabled = true; }

// Disabling before the first sync drops the waiting start too; enabling again sets a new one.
void AudioSource::onDisable() {
    stop();
    m_justEnabled = false;
}

void AudioSource::onDestroy() { detach(); }

void AudioSource::sync(AudioServer& s) {
    if (m_justEnabled) {
        m_justEnabled = false;
        if (m_playOnAwake && m_clip && !s.isPlaying(m_voice)) play();
    }
    // Read once and shared below, so the clip and the one-time sounds get the same position and
    // volume this frame.
    const VoiceSettings settings = currentSettings();
    if (m_voice) s.setSettings(m_voice, settings);
    // One-time sounds free themselves on the server when they end.
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(), [&s](auto id) { return !s.valid(id); }),
                     m_oneShots.end());
    // Sounds already in flight follow the source as it moves or changes volume; their own
    // volumeScale is kept apart on the server and is not overwritten.
    for (auto id : m_oneShots) s.setSettings(id, settings);
}

void AudioSource::describe(Describer& d) const {
    d.field("clip", m_clip ? std::string_view(m_clip->name()) : std::string_view());
    d.field("playing", isPlaying());
    d.field("time", double(time()));
    d.field("pitch", double(m_settings.pitch));
    d.field("volume", double(m_settings.volume));
}

} // namespace rm
