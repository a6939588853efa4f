/*
 * Turns requests on voice ids into calls on an audio device. Starts, pauses and gain changes are
 * noted on the voice and reach the device in update, while stops reach it at once. Within update
 * the settings become a gain and a direction, pending voices start from a cached buffer, clocks
 * move on and finished voices retire. Voices sit in slots that are reused through a free list, so
 * public calls look their id up first and leave quietly when it is stale.
 */
#include "platform/engine/audio/AudioServer.h"

#include "platform/engine/audio/NullAudioDevice.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace rm {
namespace {

constexpr float kMaxPitch = 3.0f;

// The finite check comes first because std::clamp would let a NaN through, and an infinity would
// land on a bound instead of the fallback.
float clampFinite(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

VoiceSettings sanitised(VoiceSettings s) {
    s.volume = clampFinite(s.volume, 0.0f, 1.0f, 1.0f);
    // No reverse play: a negative pitch holds the sound still, like 0.
    s.pitch = clampFinite(s.pitch, 0.0f, kMaxPitch, 1.0f);
    s.spatialBlend = clampFinite(s.spatialBlend, 0.0f, 1.0f, 0.0f);
    s.minDistance = clampFinite(s.minDistance, 0.001f, 1e9f, 1.0f);
    // Needs minDistance already clamped, as it is the lower bound here. A min of 10 with a max of
    // 5 gives a max of 10; linear roll-off then jumps from 1 to 0 at 10 and does not reach its
    // division by a zero range.
    s.maxDistance = clampFinite(s.maxDistance, s.minDistance, 1e9f, 500.0f);
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z))
        s.position = glm::vec3(0.0f);
    return s;
}

} // namespace

// A null device is replaced with a NullAudioDevice, so the rest of the class uses m_device without
// a check.
AudioServer::AudioServer(std::unique_ptr<AudioDevice> device)
    : m_device(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

AudioServer::~AudioServer() {
    // Voices still tracked stop before the buffers they play from are destroyed.
    for (Voice& v : m_voices) silence(v);
    for (auto& [id, b] : m_buffers) m_device->destroyBuffer(b.buffer);
}

// The low half of an id is the slot number counted from 1, the high half its generation:
// 0x0000000200000003 means m_voices[2] in its second life. The pointer is good only until allocate
// next grows the vector.
AudioServer::Voice* AudioServer::slot(VoiceId id) {
    const uint32_t index = uint32_t(id & 0xffffffffu);
    const uint32_t generation = uint32_t(id >> 32);
    if (index == 0 || index > m_voices.size()) return nullptr;
    Voice& v = m_voices[index - 1];
    return v.used && v.generation == generation ? &v : nullptr;
}

const AudioServer::Voice* AudioServer::slot(VoiceId id) const { return const_cast<AudioServer*>(this)->slot(id); }

// Takes the slot freed last, or adds one. The first voice ever made gets slot 1, generation 1, so
// its id is 0x0000000100000001.
AudioServer::VoiceId AudioServer::allocate() {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        m_voices.emplace_back();
        index = uint32_t(m_voices.size());
    }
    Voice& v = m_voices[index - 1];
    // The generation must survive the reset below; back at its default of 1, it could make an old
    // id match again.
    const uint32_t generation = v.generation;
    v = Voice{};
    v.generation = generation;
    v.used = true;
    return (uint64_t(generation) << 32) | index;
}

// Takes the slot number counted from 1. Raising the generation is what makes ids already handed
// out stale, and 0 is skipped when the counter wraps. Dropping the clip lets forgetIdleClips age
// its buffer.
void AudioServer::release(uint32_t index) {
    Voice& v = m_voices[index - 1];
    silence(v);
    v.used = false;
    v.clip.reset();
    ++v.generation;
    if (v.generation == 0) v.generation = 1;
    m_free.push_back(index);
}

// Cuts the device voice and clears the playing flags, but keeps the clip, the loop flag and the
// time; callers reset those where they need to.
void AudioServer::silence(Voice& v) {
    if (v.deviceVoice) m_device->stopVoice(v.deviceVoice);
    v.deviceVoice = 0;
    v.playing = false;
    v.paused = false;
    v.pendingStart = false;
    v.devicePaused = false;
}

AudioServer::VoiceId AudioServer::createVoice() { return allocate(); }

void AudioServer::destroyVoice(VoiceId id) {
    // Without this check a stale id would free a slot that may already belong to another voice.
    if (slot(id)) release(uint32_t(id & 0xffffffffu));
}

// Marks the voice for a start at the next update, so several calls in one frame give a single
// device start. A null clip just leaves the voice stopped.
void AudioServer::play(VoiceId id, AudioClipPtr clip, bool loop) {
    Voice* v = slot(id);
    if (!v) return;
    silence(*v);
    v->clip = std::move(clip);
    v->loop = loop;
    v->time = 0.0;
    if (!v->clip) return;
    v->playing = true;
    v->pendingStart = true;
}

AudioServer::VoiceId AudioServer::playOneShot(AudioClipPtr clip, const VoiceSettings& settings, float volumeScale) {
    if (!clip) return 0;
    const VoiceId id = allocate();
    Voice& v = *slot(id);
    v.oneShot = true;
    // The scale may go above 1: volume 0.4 at scale 2 plays at 0.8, and paramsOf caps the final
    // gain at 1.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    v.settings = sanitised(settings);
    play(id, std::move(clip), false);
    return id;
}

// A one-shot's id is dead after this; an ordinary voice keeps its slot and clip and can be played
// again.
void AudioServer::stop(VoiceId id) {
    Voice* v = slot(id);
    if (!v) return;
    silence(*v);
    v->time = 0.0;
    if (v->oneShot) release(uint32_t(id & 0xffffffffu));
}

void AudioServer::setPaused(VoiceId id, bool paused) {
    Voice* v = slot(id);
    if (v && v->playing) v->paused = paused;
}

void AudioServer::setLoop(VoiceId id, bool loop) {
    Voice* v = slot(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    // The device learns the new loop flag with a restart where the clock is.
    if (v->playing && v->deviceVoice) {
        // The loop flag is handed over only in startVoice, so the running device voice is dropped
        // and update starts another at v->time.
        m_device->stopVoice(v->deviceVoice);
        v->deviceVoice = 0;
        v->pendingStart = true;
    }
}

void AudioServer::setSettings(VoiceId id, const VoiceSettings& settings) {
    if (Voice* v = slot(id)) v->settings = sanitised(settings);
}

bool AudioServer::isPlaying(VoiceId id) const {
    const Voice* v = slot(id);
    return v && v->playing && !v->paused;
}

bool AudioServer::isPaused(VoiceId id) const {
    const Voice* v = slot(id);
    return v && v->playing && v->paused;
}

double AudioServer::time(VoiceId id) const {
    const Voice* v = slot(id);
    return v ? v->time : 0.0;
}

void AudioServer::setTime(VoiceId id, double seconds) {
    Voice* v = slot(id);
    if (!v || !v->clip) return;
    const double length = v->clip->length();
    // Stops a microsecond short of the end: seeking to 5 in a 2 second clip lands on 1.999999. On
    // a stopped voice only the stored time changes, and play sets it back to 0.
    v->time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, std::max(0.0, length - 1e-6)) : 0.0;
    if (v->playing) {
        if (v->deviceVoice) m_device->stopVoice(v->deviceVoice);
        v->deviceVoice = 0;
        v->devicePaused = false;
        v->pendingStart = true;
    }
}

AudioClipPtr AudioServer::clip(VoiceId id) const {
    const Voice* v = slot(id);
    return v ? v->clip : nullptr;
}

void AudioServer::setListener(const glm::vec3& position, const glm::quat& rotation) {
    // Takes effect at the next update, when the gains and directions of playing voices are worked
    // out again.
    m_listenerPosition = position;
    m_listenerRotation = glm::normalize(rotation);
}

void AudioServer::setVolume(float volume) { m_volume = clampFinite(volume, 0.0f, 1.0f, 1.0f); }

// Cleans the settings itself because it is public and may get raw ones. Logarithmic with min 1 and
// max 500 gives 0.25 at 4 and stays at 0.002 from 500 on, so it does not reach silence. Linear
// with min 2 and max 10 gives 0.5 at 6. A distance that is not finite reads as full volume.
float AudioServer::attenuation(const VoiceSettings& settings, float distance) {
    const VoiceSettings s = sanitised(settings);
    if (!std::isfinite(distance) || distance <= s.minDistance) return 1.0f;
    switch (s.rolloff) {
    case AudioRolloff::Logarithmic: return s.minDistance / std::min(distance, s.maxDistance);
    case AudioRolloff::Linear:
        if (distance >= s.maxDistance) return 0.0f;
        return 1.0f - (distance - s.minDistance) / (s.maxDistance - s.minDistance);
    }
    return 1.0f;
}

// At 0.32 s after a shot, 0.2 of the 0.4 s release has passed, so depth is 0.5: the world gets
// 0.75 and the ambience 0.75 × 0.7 = 0.525. At full depth they get 0.5 and 0.3.
float AudioServer::busGain(AudioBus bus) const {
    // 1 while held, then a straight line back to nothing.
    const double depth =
        m_sinceLead <= kDuckHold ? 1.0 : std::max(0.0, 1.0 - (m_sinceLead - kDuckHold) / kDuckRelease);
    switch (bus) {
    case AudioBus::World: return float(1.0 - (1.0 - kWorldDuck) * depth);
    case AudioBus::Ambience: return kAmbienceLevel * float(1.0 - (1.0 - kAmbienceDuck) * depth);
    case AudioBus::Player:
    case AudioBus::PlayerShot:
    case AudioBus::Menu: return 1.0f;
    }
    return 1.0f;
}

VoiceParams AudioServer::paramsOf(const Voice& v) const {
    const VoiceSettings& s = v.settings;
    VoiceParams p;
    p.pitch = s.pitch;
    const glm::vec3 offset = s.position - m_listenerPosition;
    const float distance = glm::length(offset);
    const float placed = attenuation(s, distance);
    // Blends between no fall-off and the full one: a placed gain of 0.25 at blend 0.5 gives 0.625.
    const float spatial = 1.0f + (placed - 1.0f) * s.spatialBlend;
    p.gain = s.mute ? 0.0f : std::min(1.0f, s.volume * v.volumeScale * spatial * busGain(s.bus) * m_volume);
    // The distance check avoids dividing by zero for a sound right at the listener, which keeps
    // the default direction.
    if (s.spatialBlend > 0.0f && distance > 1e-4f) {
        // Heading in listener space; a half-placed sound leans toward the middle.
        const glm::vec3 heading = glm::inverse(m_listenerRotation) * (offset / distance);
        const glm::vec3 mixed = heading * s.spatialBlend + glm::vec3(0.0f, 0.0f, 1.0f) * (1.0f - s.spatialBlend);
        // At blend 0.5 a sound straight behind cancels the forward vector exactly, leaving nothing
        // to normalise.
        const float len = glm::length(mixed);
        if (len > 1e-4f) p.direction = mixed / len;
    }
    return p;
}

VoiceParams AudioServer::params(VoiceId id) const {
    const Voice* v = slot(id);
    return v ? paramsOf(*v) : VoiceParams{};
}

// Makes one buffer per clip id, shared by all voices playing that clip. A failed result of 0 is
// stored too, so creation is not tried again on each play while the entry lasts.
AudioDevice::Buffer AudioServer::bufferFor(const AudioClipPtr& clip) {
    auto it = m_buffers.find(clip->id());
    if (it != m_buffers.end()) return it->second.buffer;
    const AudioDevice::Buffer b = m_device->createBuffer(*clip);
    m_buffers.emplace(clip->id(), ClipBuffer{b, clip, m_clock});
    // The device's copy is the one heard; a deferred clip makes its
    // samples again, the same, if the buffer is ever made again.
    if (b && m_device->buffersKeepSamples()) clip->forget();
    return b;
}

// A clip counts as held while any used voice has it, even a stopped one. Idle time runs from the
// last sweep that saw it held, so with sweeps about a second apart a buffer can go up to that much
// early.
void AudioServer::forgetIdleClips() {
    for (const Voice& v : m_voices) {
        if (!v.used || !v.clip) continue;
        auto it = m_buffers.find(v.clip->id());
        if (it != m_buffers.end()) it->second.lastHeld = m_clock;
    }
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        AudioClipPtr clip = it->second.clip.lock();
        // An entry whose clip no longer exists goes at once, without the wait.
        if (clip && m_clock - it->second.lastHeld < kForgetAfter) {
            ++it;
            continue;
        }
        m_device->destroyBuffer(it->second.buffer);
        if (clip) clip->forget();
        it = m_buffers.erase(it);
    }
}

void AudioServer::update(double dt) {
    if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
    // A shot of the player's starting this update ducks the rest from its first sample.
    for (const Voice& v : m_voices)
        if (v.used && v.playing && v.pendingStart && !v.paused && !m_pausedAll && v.settings.bus == AudioBus::PlayerShot)
            m_sinceLead = 0.0;
    // Releasing a voice inside this loop is fine for v: it marks the slot free but does not resize
    // m_voices.
    for (uint32_t index = 1; index <= m_voices.size(); ++index) {
        Voice& v = m_voices[index - 1];
        if (!v.used || !v.playing) continue;
        const VoiceParams p = paramsOf(v);
        const bool paused = v.paused || m_pausedAll;
        if (v.pendingStart) {
            // Done even for a paused voice, which is started here and paused just below in the
            // same update.
            v.pendingStart = false;
            const AudioDevice::Buffer buffer = bufferFor(v.clip);
            // With no buffer the voice stays silent but its clock still runs, so it ends on time
            // like any other.
            v.deviceVoice = buffer ? m_device->startVoice(buffer, p, v.time, v.loop) : 0;
            v.devicePaused = false;
        } else if (v.deviceVoice) {
            m_device->updateVoice(v.deviceVoice, p);
        }
        if (v.deviceVoice && paused != v.devicePaused) {
            m_device->pauseVoice(v.deviceVoice, paused);
            v.devicePaused = paused;
        }
        if (paused) continue;

        v.time += dt * v.settings.pitch;
        const double length = v.clip->length();
        if (v.time < length) continue;
        if (v.loop && length > 0.0) {
            // Keeps the remainder, so a long frame may pass several loops: 2.3 s in a 1 s clip
            // goes on from 0.3.
            v.time = std::fmod(v.time, length);
            continue;
        }
        // Over on our clock: the device plays out its last moments alone.
        if (v.deviceVoice) m_device->releaseVoice(v.deviceVoice);
        // Cleared before release, whose call to silence would otherwise cut off the tail just left
        // to the device.
        v.deviceVoice = 0;
        v.playing = false;
        v.time = 0.0;
        if (v.oneShot) release(index);
    }
    // The duck stands still while everything is paused, and picks up where it was afterwards.
    if (!m_pausedAll) m_sinceLead += dt;
    m_clock += dt;
    if (m_clock >= m_nextSweep) {
        // Counted from now, so one very long frame leads to one sweep and not a run of them.
        m_nextSweep = m_clock + 1.0;
        forgetIdleClips();
    }
    m_device->endFrame();
}

// Voices held by setPausedAll still count, since only their own pause flag is looked at.
size_t AudioServer::playingCount() const {
    size_t n = 0;
    for (const Voice& v : m_voices)
        if (v.used && v.playing && !v.paused) ++n;
    return n;
}

} // namespace rm
