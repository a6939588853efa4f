#pragma once
// The engine's one seedable generator. The mapping from bits to ranges is
// our own (not <random>'s distributions), so a seed gives the same numbers
// on every compiler and library.

#include <cstdint>

namespace rm {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return m_seed; }

    uint64_t next();
    // [0, 1]
    float value();
    // [min, max], both ends included.
    float range(float min, float max);
    // [min, max): the max is excluded; min when the range is empty.
    int range(int min, int maxExclusive);
    // A point in the unit circle / sphere (inclusive of the boundary).
    void insideUnitCircle(float& x, float& y);
    void insideUnitSphere(float& x, float& y, float& z);
    bool chance(float probability) { return value() < probability; }

private:
    uint64_t m_seed = 1;
    uint64_t m_s[4] = {};
};

} // namespace rm
