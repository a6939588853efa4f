#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace rm {
namespace {

std::atomic<uint64_t> g_nextClipId{1};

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

std::vector<int16_t> AudioClip::toPcm16() const {
    std::vector<int16_t> out(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const float s = std::clamp(m_samples[i], -1.0f, 1.0f);
        out[i] = int16_t(std::lround(s * 32767.0f));
    }
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : m_samples) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    if (m_samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : m_samples) sum += double(s) * s;
    return float(std::sqrt(sum / double(m_samples.size())));
}

bool AudioClip::writeWav(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto pcm = toPcm16();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, uint32_t(m_rate));
    put32(f, uint32_t(m_rate) * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (int16_t s : pcm) put16(f, uint16_t(s));
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace rm
