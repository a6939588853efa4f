/*
 * Plays clips through OpenAL, where buffers hold samples and sources play them. startVoice() gets
 * a source from takeSource() and files it in m_live. stopVoice() silences it and returns it to
 * m_idle at once, while releaseVoice() lets it sound on in m_draining until reclaimDrained() finds
 * it finished. A voice id is the source's own OpenAL name and comes round again on reuse, so
 * callers must drop an id once they stop or release it.
 */
#include "platform/engine/audio/OpenAlAudioDevice.h"

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace rm {
namespace {

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open(std::string_view deviceName, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<OpenAlAudioDevice>();
    };
    const std::string name(deviceName);
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) return fail(name.empty() ? "no default audio device" : fmt::format("no audio device named '{}'", name));
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("the audio device gave no context");
    }
    // From here the destructor owns both handles; the failures above had to close them by hand.
    std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
    d->m_device = device;
    d->m_context = context;
    const ALCchar* opened = alcGetString(device, ALC_DEVICE_SPECIFIER);
    d->m_name = fmt::format("OpenAL: {}", opened ? opened : "default");
    // We give each voice its final gain and heading.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
    alGetError();
    return d;
}

// Order matters: OpenAL will not delete a buffer that a source still holds, so sources go first,
// and the context is unset before it is destroyed.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    makeCurrent();
    for (uint32_t s : m_allSources) {
        ALuint src = s;
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        alDeleteSources(1, &src);
    }
    for (uint32_t b : m_buffers) {
        ALuint buf = b;
        alDeleteBuffers(1, &buf);
    }
    if (alcGetCurrentContext() == ctx(m_context)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(m_context));
    alcCloseDevice(dev(m_device));
}

double OpenAlAudioDevice::clock() const {
    if (!alcIsExtensionPresent(dev(m_device), "ALC_SOFT_device_clock")) return -1.0;
    auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(dev(m_device), "alcGetInteger64vSOFT"));
    if (!get) return -1.0;
    // Stays negative if the query writes nothing, which reads as no clock; 2500000000 ns gives 2.5
    // seconds.
    ALCint64SOFT ns = -1;
    get(dev(m_device), ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return ns < 0 ? -1.0 : double(ns) * 1e-9;
}

void OpenAlAudioDevice::makeCurrent() const {
    if (alcGetCurrentContext() != ctx(m_context)) alcMakeContextCurrent(ctx(m_context));
}

AudioDevice::Buffer OpenAlAudioDevice::createBuffer(const AudioClip& clip) {
    makeCurrent();
    const auto pcm = clip.toPcm16();
    // 0 means no buffer: it never enters m_buffers, so startVoice() turns it down.
    if (pcm.empty()) return 0;
    ALuint buf = 0;
    // alGetError() also clears the stored error; without this an older one would be blamed on this
    // clip.
    alGetError();
    alGenBuffers(1, &buf);
    // The size is in bytes: 1000 samples make 2000.
    alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::once(LogLevel::Warning, "audio.openal.buffer", fmt::format("audio: OpenAL refused the clip '{}'", clip.name()));
        if (buf) alDeleteBuffers(1, &buf);
        return 0;
    }
    m_buffers.insert(buf);
    return buf;
}

void OpenAlAudioDevice::destroyBuffer(Buffer buffer) {
    if (!m_buffers.erase(buffer)) return;
    makeCurrent();
    // OpenAL keeps a buffer a source still holds: let go of it on any tail left playing it.
    for (size_t i = 0; i < m_draining.size();) {
        ALint held = 0;
        alGetSourcei(m_draining[i], AL_BUFFER, &held);
        if (ALuint(held) == buffer) {
            recycle(m_draining[i]);
            // The last entry fills the hole, so i stays put to check it next.
            m_draining[i] = m_draining.back();
            m_draining.pop_back();
        } else {
            ++i;
        }
    }
    ALuint buf = buffer;
    alDeleteBuffers(1, &buf);
}

// Tries an idle source, then finished tails, then a new source, and finally cuts off a tail still
// in m_draining. Returns 0 when all of these fail.
uint32_t OpenAlAudioDevice::takeSource() {
    if (m_idle.empty()) reclaimDrained();
    if (!m_idle.empty()) {
        const uint32_t s = m_idle.back();
        m_idle.pop_back();
        return s;
    }
    ALuint src = 0;
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR || src == 0) {
        // Out of hardware voices: the oldest fading tails go first.
        if (!m_draining.empty()) {
            const uint32_t s = m_draining.front();
            m_draining.erase(m_draining.begin());
            // OpenAL refuses a new buffer on a playing source, so it must stop before startVoice()
            // attaches one.
            alSourceStop(s);
            return s;
        }
        Log::once(LogLevel::Warning, "audio.openal.voices", "audio: OpenAL ran out of voices; some sounds are not heard");
        return 0;
    }
    m_allSources.insert(src);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    return src;
}

// Detaching the buffer lets it be deleted later. The caller must take the source out of m_live or
// m_draining itself.
void OpenAlAudioDevice::recycle(uint32_t source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    m_idle.push_back(source);
}

void OpenAlAudioDevice::reclaimDrained() {
    auto done = [](uint32_t s) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A paused source counts as done too, so a voice released while paused is reclaimed, not
        // kept waiting.
        return state != AL_PLAYING;
    };
    for (size_t i = 0; i < m_draining.size();) {
        if (done(m_draining[i])) {
            recycle(m_draining[i]);
            m_draining[i] = m_draining.back();
            m_draining.pop_back();
        } else {
            ++i;
        }
    }
}

void OpenAlAudioDevice::apply(uint32_t source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    alSourcef(source, AL_PITCH, std::max(0.0f, p.pitch));
    // OpenAL looks down -Z; we look down +Z.
    alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
}

AudioDevice::Voice OpenAlAudioDevice::startVoice(Buffer buffer, const VoiceParams& params, double offset, bool loop) {
    if (!m_buffers.count(buffer)) return 0;
    makeCurrent();
    const uint32_t s = takeSource();
    if (!s) return 0;
    alSourcei(s, AL_BUFFER, ALint(buffer));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A reused source still carries the last voice's settings, so gain, pitch and heading are
    // replaced before it plays.
    apply(s, params);
    if (offset > 0.0) alSourcef(s, AL_SEC_OFFSET, float(offset));
    alSourcePlay(s);
    alGetError();
    m_live.insert(s);
    return s;
}

void OpenAlAudioDevice::updateVoice(Voice voice, const VoiceParams& params) {
    if (!m_live.count(voice)) return;
    makeCurrent();
    apply(voice, params);
}

void OpenAlAudioDevice::pauseVoice(Voice voice, bool paused) {
    if (!m_live.count(voice)) return;
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(voice);
    // Only a paused source resumes: a finished one would start over.
    if (!paused && state == AL_PAUSED) alSourcePlay(voice);
}

void OpenAlAudioDevice::stopVoice(Voice voice) {
    if (!m_live.erase(voice)) return;
    makeCurrent();
    recycle(voice);
}

// Makes no OpenAL call, so the sound runs on, but the id stops answering to updates, pauses and
// stops. A looping voice does not drain by itself.
void OpenAlAudioDevice::releaseVoice(Voice voice) {
    if (!m_live.erase(voice)) return;
    m_draining.push_back(voice);
}

// Returns finished tails to m_idle; otherwise they wait until takeSource() finds no idle source.
void OpenAlAudioDevice::endFrame() {
    if (m_draining.empty()) return;
    makeCurrent();
    reclaimDrained();
}

} // namespace rm
