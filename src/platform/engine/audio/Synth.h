#pragma once
// The sound workshop: every clip the game plays is made here at start-up
// from noise, oscillators, envelopes and filters, so nothing is downloaded
// and a seed gives the same samples on every run.
//
// Buffers are mono float at 44.1 kHz. Generators return a new buffer; the
// shaping calls work in place. Sweeps (pitch, cutoff) are exponential from
// the first value to the second over the buffer (or `sweep` seconds), which
// is how pitch and brightness fall off in real sounds.

#include "platform/engine/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rm {

class Synth {
public:
    using Buffer = std::vector<float>;
    static constexpr int kRate = 44100;
    enum class Wave { Sine, Triangle, Square, Saw };

    explicit Synth(uint64_t seed) : m_random(seed) {}
    Random& random() { return m_random; }

    static size_t frames(double seconds);
    static Buffer silence(double seconds) { return Buffer(frames(seconds), 0.0f); }

    // Generators.
    Buffer noise(double seconds);
    // Integrated, leaky white noise: a dark rumble.
    Buffer brownNoise(double seconds);
    // Sparse random impulses of random sign, `density` per second: grit, crackle.
    Buffer dust(double seconds, float density);
    // Band-limited enough for our uses (soft edges on square and saw).
    Buffer tone(double seconds, float f0, float f1 = -1.0f, Wave wave = Wave::Sine, double sweep = -1.0);
    // A held note with vibrato (`depth` semitones at `rate` Hz) that may
    // scoop up from `scoop` semitones below over `scoopTime`, like a whistle.
    Buffer vibratoTone(double seconds, float freq, float rate, float depth, Wave wave = Wave::Sine,
                       float scoop = 0.0f, double scoopTime = 0.0);

    // Envelopes.
    // Linear attack, then exponential decay with time constant `decay`; the
    // last 10 ms taper to silence.
    static void envelope(Buffer& b, double attack, double decay);
    // Attack, hold at 1, then linear release to 0 at the end of the buffer.
    static void swell(Buffer& b, double attack, double release);
    // Short fades so a clip never starts or ends on a step (which clicks).
    static void fadeEnds(Buffer& b, double in = 0.001, double out = 0.01);

    // Filters: two-pole state-variable, stable under fast cutoff sweeps.
    static void lowPass(Buffer& b, float c0, float c1 = -1.0f, float q = 0.707f, double sweep = -1.0);
    static void highPass(Buffer& b, float c0, float c1 = -1.0f, float q = 0.707f, double sweep = -1.0);
    static void bandPass(Buffer& b, float c0, float c1 = -1.0f, float q = 1.0f, double sweep = -1.0);
    static void removeDc(Buffer& b) { highPass(b, 25.0f); }

    // Mixing and level.
    static void gain(Buffer& b, float g);
    // Adds `src` × g into `dst` starting at `at` seconds; grows dst as needed.
    static void mix(Buffer& dst, const Buffer& src, float g = 1.0f, double at = 0.0);
    static void multiply(Buffer& dst, const Buffer& src);
    // tanh soft clip with unity gain for small signals.
    static void saturate(Buffer& b, float drive);
    static float peak(const Buffer& b);
    static void normalize(Buffer& b, float targetPeak);
    static void pad(Buffer& b, double seconds);

    // Space.
    // Repeats of the whole sound, each darker and softer: a canyon wall.
    static void echo(Buffer& b, double delay, float feedback, int repeats, float damping);
    // A small diffuse tail (four combs and two all-passes).
    static void reverb(Buffer& b, float size, float wet);
    // Folds the part past `length` seconds back onto the start, for a seamless loop.
    static void wrapLoop(Buffer& b, double length);

private:
    enum class Mode { Low, High, Band };
    static void svf(Buffer& b, Mode mode, float c0, float c1, float q, double sweep);
    Random m_random;
};

} // namespace rm
