/*
 * Expands a seed into generator state and draws floats, integers and points in a circle or sphere
 * from it. Every draw goes through next(), so the same seed and the same order of calls repeat the
 * same values.
 */
#include "platform/engine/core/Random.h"

namespace rm {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::setSeed(uint64_t seed) {
    m_seed = seed;
    uint64_t x = seed;
    // Each call moves x on, so even seed 0 fills the state with mixed words; an all-zero state
    // would yield only zeros.
    for (auto& s : m_s) s = splitmix(x);
}

// xoshiro256**
uint64_t Random::next() {
    const uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    const uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

float Random::value() {
    // 24 bits over [0, 2^24]: both ends reachable.
    return float(next() % ((1u << 24) + 1)) / float(1u << 24);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span of two ints can overflow int. For 3 and 7 it is 4,
    // giving 3 to 6.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    return int(int64_t(min) + int64_t(next() % span));
}

void Random::insideUnitCircle(float& x, float& y) {
    // Redraws points in the square's corners, which keeps the spread even but makes the number of
    // draws vary.
    do {
        x = range(-1.0f, 1.0f);
        y = range(-1.0f, 1.0f);
    } while (x * x + y * y > 1.0f);
}

void Random::insideUnitSphere(float& x, float& y, float& z) {
    do {
        x = range(-1.0f, 1.0f);
        y = range(-1.0f, 1.0f);
        z = range(-1.0f, 1.0f);
    } while (x * x + y * y + z * z > 1.0f);
}

} // namespace rm
