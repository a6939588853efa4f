/*
 * Holds samples either directly or behind a deferred maker, and derives length, levels, 16-bit PCM
 * and WAV files from them. Reads of a deferred clip go through makeNow(), which runs the maker
 * under the clip's mutex and keeps the result until forget() drops it. The count and rate are
 * stored apart from the samples, so asking for them after a forget() makes nothing again.
 */
#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace rm {
namespace {

// Atomic, so clips made on different threads never share an id; counting starts at 1.
std::atomic<uint64_t> g_nextClipId{1};

// Writes the low byte first whatever the machine's byte order, as WAV requires: 0x1234 goes out as
// 34 12.
void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v & 0xff), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v & 0xff), uint8_t((v >> 8) & 0xff), uint8_t((v >> 16) & 0xff), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_rate(sampleRate > 0 ? sampleRate : kDefaultRate),
      m_id(g_nextClipId++) {}

AudioClipPtr AudioClip::make(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

AudioClipPtr AudioClip::deferred(std::string name, std::function<AudioClipPtr()> maker) {
    // Built non-const so the maker can be attached; the caller then only sees it as const.
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{});
    clip->m_deferred = std::make_unique<Deferred>();
    clip->m_deferred->maker = std::move(maker);
    return clip;
}

// The lock is held while the maker runs, so other threads wait for one result instead of making
// their own. For the same reason the maker must not ask this clip for its samples, count or rate.
const AudioClip& AudioClip::makeNow() const {
    Deferred& d = *m_deferred;
    std::lock_guard lock(d.mutex);
    if (!d.clip && d.maker) {
        d.clip = d.maker();
        if (d.clip)
            d.count = d.clip->sampleCount(), d.rate = d.clip->sampleRate();
        else
            d.maker = nullptr;  // nothing to make again
    }
    d.done.store(true, std::memory_order_release);
    return d.clip ? *d.clip : *this;  // a maker that made nothing: this empty clip
}

size_t AudioClip::sampleCount() const {
    if (!m_deferred) return m_samples.size();
    if (!m_deferred->done.load(std::memory_order_acquire)) makeNow();
    // The lock is needed even once `done` is set, because remaking a forgotten clip writes the
    // count and rate again.
    std::lock_guard lock(m_deferred->mutex);
    return m_deferred->count;
}

int AudioClip::sampleRate() const {
    if (!m_deferred) return m_rate;
    if (!m_deferred->done.load(std::memory_order_acquire)) makeNow();
    std::lock_guard lock(m_deferred->mutex);
    return m_deferred->rate;
}

double AudioClip::length() const {
    const int rate = sampleRate();
    return rate > 0 ? double(sampleCount()) / rate : 0.0;
}

bool AudioClip::synthesised() const {
    // Stays true after forget(), unlike holdsSamples().
    return !m_deferred || m_deferred->done.load(std::memory_order_acquire);
}

bool AudioClip::holdsSamples() const {
    if (!m_deferred) return true;
    std::lock_guard lock(m_deferred->mutex);
    return m_deferred->clip != nullptr;
}

void AudioClip::forget() const {
    if (!m_deferred) return;
    std::lock_guard lock(m_deferred->mutex);
    // The maker, count, rate and `done` stay, which is what lets the clip be made again.
    m_deferred->clip.reset();
}

std::vector<int16_t> AudioClip::toPcm16() const {
    const std::vector<float>& in = samples();
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Clamping first keeps the result within 16 bits: 1.5 becomes 32767, -1 becomes -32767 and
        // 0.5 becomes 16384.
        const float s = std::clamp(in[i], -1.0f, 1.0f);
        out[i] = int16_t(std::lround(s * 32767.0f));
    }
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples()) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    const std::vector<float>& in = samples();
    if (in.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : in) sum += double(s) * s;
    return float(std::sqrt(sum / double(in.size())));
}

bool AudioClip::writeWav(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto pcm = toPcm16();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size leaves out the first 8 bytes of the file: 100 samples are 200 data bytes, so 236 is
    // written and the file is 244 bytes long.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, uint32_t(sampleRate()));
    put32(f, uint32_t(sampleRate()) * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (int16_t s : pcm) put16(f, uint16_t(s));
    const bool ok = std::ferror(f) == 0;
    // fclose comes first so the file is closed even after a write error, and a failed final flush
    // also returns false.
    return std::fclose(f) == 0 && ok;
}

} // namespace rm
