/*
 * Synthesises sound as plain float buffers: generators fill a new buffer, and static shaping calls
 * then filter, fade, mix and add space in place. The only state kept between calls is m_random,
 * which noise, brownNoise, dust and vibratoTone advance, so the order of those calls decides the
 * samples a seed gives. Low, high and band filtering share one routine, svf, which echo also uses
 * to darken its repeats. Calls that add level, such as mix, reverb and wrapLoop, do not limit it,
 * so a final level has to be set after them.
 */
#include "platform/engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rm {
namespace {

constexpr double kPi = std::numbers::pi;

// Exponential interpolation from a to b at t in [0, 1].
double expLerp(double a, double b, double t) {
    // A ratio between the ends needs both above zero; otherwise the glide falls back to a straight
    // line.
    if (a <= 0.0 || b <= 0.0) return a + (b - a) * t;
    return a * std::pow(b / a, t);
}

// Progress of sample i through a sweep. With no sweep time the divisor is n - 1, so the last
// sample reaches exactly 1; a sweep of 0.01 s spans 441 samples and every later one holds at 1.
double sweepT(size_t i, size_t n, double sweep) {
    const double span = sweep > 0.0 ? sweep * Synth::kRate : double(n > 1 ? n - 1 : 1);
    return std::min(1.0, double(i) / span);
}

// One period of a wave at phase p in [0, 1).
double waveAt(Synth::Wave w, double p) {
    switch (w) {
    case Synth::Wave::Sine: return std::sin(2.0 * kPi * p);
    // Starts at -1, not 0, so a triangle tone begins on a step unless an envelope or fade follows.
    case Synth::Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    // Soft-edged: a steep tanh of a sine keeps the top end tame.
    case Synth::Wave::Square: return std::tanh(4.0 * std::sin(2.0 * kPi * p)) / std::tanh(4.0);
    // Sum of the first harmonics, rolled off: warm rather than buzzy.
    case Synth::Wave::Saw: {
        // sin(k x) by the Chebyshev recurrence: one sin and one cos a sample.
        const double x = 2.0 * kPi * p;
        // Each turn uses sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), which is why prev starts at
        // sin(0) = 0.
        const double c2 = 2.0 * std::cos(x);
        double prev = 0.0, cur = std::sin(x), s = 0.0;
        for (int k = 1; k <= 8; ++k) {
            s += cur / (k * (1.0 + 0.15 * k));
            const double next = c2 * cur - prev;
            prev = cur;
            cur = next;
        }
        return s * 0.75;
    }
    }
    return 0.0;
}

} // namespace

// Rounds to the nearest sample, so 0.01 s gives 441; zero and negative times give an empty buffer.
size_t Synth::frames(double seconds) { return seconds > 0.0 ? size_t(std::lround(seconds * kRate)) : 0; }

Synth::Buffer Synth::noise(double seconds) {
    Buffer b(frames(seconds));
    for (float& s : b) s = m_random.range(-1.0f, 1.0f);
    return b;
}

Synth::Buffer Synth::brownNoise(double seconds) {
    Buffer b(frames(seconds));
    float y = 0.0f;
    for (float& s : b) {
        // The leak bounds the sum: steps of at most 0.05 against a loss of 0.005 keep y within 10.
        // That can still pass full scale, hence the normalize below.
        y = 0.995f * y + 0.05f * m_random.range(-1.0f, 1.0f);
        s = y;
    }
    normalize(b, 1.0f);
    return b;
}

Synth::Buffer Synth::dust(double seconds, float density) {
    Buffer b(frames(seconds), 0.0f);
    const float p = density / float(kRate);
    for (float& s : b)
        if (m_random.value() < p) s = (m_random.chance(0.5f) ? 1.0f : -1.0f) * m_random.range(0.3f, 1.0f);
    return b;
}

Synth::Buffer Synth::tone(double seconds, float f0, float f1, Wave wave, double sweep) {
    if (f1 <= 0.0f) f1 = f0;
    Buffer b(frames(seconds));
    if (b.empty()) return b;
    // The exponential sweep as a per-sample ratio: no pow in the loop.
    const double span = sweep > 0.0 ? sweep * kRate : double(b.size() > 1 ? b.size() - 1 : 1);
    // f0 must be above zero. A fall from 880 to 220 over 441 samples multiplies the frequency by
    // about 0.99686 each sample.
    const double ratio = std::pow(double(f1) / double(f0), 1.0 / span);
    double freq = f0;
    const size_t sweepEnd = size_t(span);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = float(waveAt(wave, phase));
        // Accumulating phase keeps the wave continuous while the frequency moves; computing it
        // from time times frequency would jump.
        phase += freq / kRate;
        phase -= std::floor(phase);
        // Past the sweep the pitch is pinned to f1, which also drops the rounding error built up
        // by the repeated multiplication.
        freq = i < sweepEnd ? freq * ratio : double(f1);
    }
    return b;
}

Synth::Buffer Synth::vibratoTone(double seconds, float freq, float rate, float depth, Wave wave, float scoop,
                                 double scoopTime) {
    Buffer b(frames(seconds));
    double phase = 0.0;
    // A random starting point in the vibrato cycle keeps successive notes from wobbling in step.
    const double start = m_random.value();
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = float(waveAt(wave, phase));
        const double t = double(i) / kRate;
        double semis = depth * std::sin(2.0 * kPi * (rate * t + start));
        if (scoopTime > 0.0 && t < scoopTime) {
            // The squared curve rises fast, then eases into the note: with a scoop of 2 semitones,
            // halfway through the pitch is only 0.5 below.
            const double u = 1.0 - t / scoopTime;
            semis -= scoop * u * u;
        }
        phase += freq * std::pow(2.0, semis / 12.0) / kRate;
        phase -= std::floor(phase);
    }
    return b;
}

void Synth::envelope(Buffer& b, double attack, double decay) {
    const double a = std::max(1.0, attack * kRate);
    // A decay of zero or less gives k = 0, so the level holds at 1 after the attack until the
    // closing fade.
    const double k = decay > 0.0 ? 1.0 / (decay * kRate) : 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double x = double(i);
        const double g = x < a ? x / a : std::exp(-(x - a) * k);
        b[i] = float(b[i] * g);
    }
    // A tail cut off by the buffer's end would click.
    fadeEnds(b, 0.0, 0.01);
}

void Synth::swell(Buffer& b, double attack, double release) {
    const double n = double(b.size());
    const double a = std::max(1.0, attack * kRate);
    const double r = std::max(1.0, release * kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double x = double(i);
        double g = 1.0;
        if (x < a) g = x / a;
        // The lower ramp wins where attack and release overlap in a short buffer.
        if (x > n - r) g = std::min(g, (n - x) / r);
        // Smoothstep: no corners at either end of a fade.
        g = g * g * (3.0 - 2.0 * g);
        b[i] = float(b[i] * g);
    }
}

void Synth::fadeEnds(Buffer& b, double in, double out) {
    const size_t fi = std::min(b.size(), frames(in));
    const size_t fo = std::min(b.size(), frames(out));
    for (size_t i = 0; i < fi; ++i) b[i] *= float(i) / float(fi);
    // Counts back from the end, so the very last sample becomes exactly 0.
    for (size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= float(i) / float(fo);
}

// ic1 and ic2 are the two integrator states. They carry across coefficient updates, so a moving
// cutoff does not restart the filter; v1 is the band output and v2 the low one.
void Synth::svf(Buffer& b, Mode mode, float c0, float c1, float q, double sweep) {
    if (c1 <= 0.0f) c1 = c0;
    const double k = 1.0 / std::max(0.05f, q);
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Coefficients every few samples: cutoff sweeps are slow next to that.
        if ((i & 15) == 0) {
            // The upper limit, 19845 Hz, stays below half the sample rate, where the tan below
            // would blow up.
            const double fc = std::clamp(expLerp(c0, c1, sweepT(i, b.size(), sweep)), 10.0, 0.45 * kRate);
            const double g = std::tan(kPi * fc / kRate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const double v0 = b[i];
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
        case Mode::Low: b[i] = float(v2); break;
        case Mode::High: b[i] = float(v0 - k * v1 - v2); break;
        // Peak gain 1 at the centre whatever q.
        case Mode::Band: b[i] = float(k * v1); break;
        }
    }
}

void Synth::lowPass(Buffer& b, float c0, float c1, float q, double sweep) { svf(b, Mode::Low, c0, c1, q, sweep); }
void Synth::highPass(Buffer& b, float c0, float c1, float q, double sweep) { svf(b, Mode::High, c0, c1, q, sweep); }
void Synth::bandPass(Buffer& b, float c0, float c1, float q, double sweep) { svf(b, Mode::Band, c0, c1, q, sweep); }

void Synth::gain(Buffer& b, float g) {
    for (float& s : b) s *= g;
}

void Synth::mix(Buffer& dst, const Buffer& src, float g, double at) {
    const size_t off = frames(at);
    // src must not be dst itself: growing dst would lengthen src under the loop.
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * g;
}

void Synth::multiply(Buffer& dst, const Buffer& src) {
    // Samples past the end of src count as zero, so dst keeps its length but falls silent there.
    for (size_t i = 0; i < dst.size(); ++i) dst[i] *= i < src.size() ? src[i] : 0.0f;
}

void Synth::saturate(Buffer& b, float drive) {
    if (drive <= 0.0f) return;
    // Output stays within 1 / drive, so a drive of 4 caps the level at 0.25.
    for (float& s : b) s = std::tanh(s * drive) / drive;
}

float Synth::peak(const Buffer& b) {
    float p = 0.0f;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

void Synth::normalize(Buffer& b, float targetPeak) {
    const float p = peak(b);
    if (p > 0.0f) gain(b, targetPeak / p);
}

void Synth::pad(Buffer& b, double seconds) { b.resize(b.size() + frames(seconds), 0.0f); }

void Synth::echo(Buffer& b, double delay, float feedback, int repeats, float damping) {
    if (repeats <= 0 || delay <= 0.0) return;
    const Buffer dry = b;
    Buffer tap = dry;
    float g = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        // Level and tone both compound: feedback 0.5 gives 0.5, 0.25, 0.125, while tap is filtered
        // again on each pass, on top of the earlier ones.
        g *= feedback;
        // Each bounce loses its top end; a gentle slope keeps the repeats warm.
        lowPass(tap, std::max(300.0f, 6000.0f * std::pow(damping, float(r))));
        mix(b, tap, g, delay * r);
    }
}

void Synth::reverb(Buffer& b, float size, float wet) {
    // Comb lengths at 44.1 kHz, mutually prime, scaled by the room size.
    static constexpr int kComb[4] = {1557, 1617, 1491, 1422};
    static constexpr int kAllPass[2] = {225, 556};
    const size_t tail = frames(0.6 * size + 0.2);
    Buffer in = b;
    // The zeros appended here give the combs time to ring out after the input ends; size 1 adds
    // 0.8 s.
    in.resize(b.size() + tail, 0.0f);
    Buffer out(in.size(), 0.0f);
    for (int c : kComb) {
        // The minimum keeps a tiny size from making an empty line, which would break the modulo
        // below.
        const size_t len = std::max<size_t>(8, size_t(c * size));
        std::vector<float> line(len, 0.0f);
        float lp = 0.0f;
        size_t pos = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const float y = line[pos];
            lp = 0.7f * y + 0.3f * lp;
            // The smoothed feedback has unity gain at low frequencies, so 0.78 sets the decay, and
            // highs die sooner.
            line[pos] = in[i] + lp * 0.78f;
            out[i] += y * 0.25f;
            pos = (pos + 1) % len;
        }
    }
    for (int a : kAllPass) {
        std::vector<float> line(size_t(a), 0.0f);
        size_t pos = 0;
        for (float& s : out) {
            const float y = line[pos];
            line[pos] = s + y * 0.5f;
            s = y - s * 0.5f;
            pos = (pos + 1) % line.size();
        }
    }
    b.resize(in.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) b[i] += out[i] * wet;
}

void Synth::wrapLoop(Buffer& b, double length) {
    const size_t n = frames(length);
    if (n == 0 || b.size() <= n) {
        b.resize(n, 0.0f);
        return;
    }
    // The modulo lets a tail longer than the loop wrap several times: with n = 100, sample 250
    // adds to sample 50. Writes land below n and reads start at n, so nothing is folded twice.
    for (size_t i = n; i < b.size(); ++i) b[i % n] += b[i];
    b.resize(n);
}

} // namespace rm
