/*
 * Tests the synthesiser by measuring the buffers it makes and edits instead of comparing them with
 * stored sound. Loudness is read as root mean square and pitch as a count of sign changes, while
 * envelopes, mixing and loop folding are checked at chosen samples. The filters run as a table of
 * cases, each sending one tone through one filter and comparing its loudness before and after.
 * Each test makes its own input, so they can run in any order.
 */
#include "platform/engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <functional>
#include <ostream>

using namespace rm;

namespace {

// Root mean square from sample `from` to the end, summed in double to keep precision over long
// buffers. It gives 0 when nothing lies past `from`, which avoids a division by zero.
float rms(const Synth::Buffer& b, size_t from = 0) {
    double s = 0.0;
    for (size_t i = from; i < b.size(); ++i) s += double(b[i]) * b[i];
    return b.size() > from ? float(std::sqrt(s / double(b.size() - from))) : 0.0f;
}

// Counts sign changes between neighbours in [from, to), with zero taken as positive. A sine
// changes sign twice a cycle, so the count is about twice the frequency times the seconds. `to`
// must not exceed the buffer's size.
int zeroCrossings(const Synth::Buffer& b, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
    return n;
}

// One row of the filter table: `filter` edits the buffer in place, and `passes` selects which
// loudness limit the tone must meet.
struct FilterCase {
    const char* what;
    std::function<void(Synth::Buffer&)> filter;
    float toneHz;
    bool passes;
};

// GoogleTest finds this by argument lookup and shows the case's text in its messages instead of
// raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.what; }

class Filters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filters, PassOrStopATone) {
    Synth s(1);
    Synth::Buffer b = s.tone(0.5, GetParam().toneHz);
    // Measured before the filter overwrites the buffer, and over the same stretch as afterwards,
    // so the tone's own level cancels out of the ratio.
    const float before = rms(b, 4410);
    GetParam().filter(b);
    const float ratio = rms(b, 4410) / before;  // after the filter settles
    if (GetParam().passes) EXPECT_GT(ratio, 0.8f) << GetParam().what;
    else EXPECT_LT(ratio, 0.12f) << GetParam().what;
}

// In the last case the 5000 Hz tone lies below the sweep's starting cutoff of 15000 and above its
// final 300, so it is stopped only if the cutoff really moves down.
INSTANTIATE_TEST_SUITE_P(
    Synth, Filters,
    ::testing::Values(FilterCase{"low-pass keeps the bass", [](auto& b) { Synth::lowPass(b, 1000.0f); }, 200.0f, true},
                      FilterCase{"low-pass stops the treble", [](auto& b) { Synth::lowPass(b, 1000.0f); }, 9000.0f, false},
                      FilterCase{"high-pass keeps the treble", [](auto& b) { Synth::highPass(b, 1000.0f); }, 8000.0f, true},
                      FilterCase{"high-pass stops the bass", [](auto& b) { Synth::highPass(b, 1000.0f); }, 100.0f, false},
                      FilterCase{"band-pass keeps its centre", [](auto& b) { Synth::bandPass(b, 1000.0f, -1, 4.0f); }, 1000.0f, true},
                      FilterCase{"band-pass stops below", [](auto& b) { Synth::bandPass(b, 1000.0f, -1, 4.0f); }, 100.0f, false},
                      FilterCase{"band-pass stops above", [](auto& b) { Synth::bandPass(b, 1000.0f, -1, 4.0f); }, 10000.0f, false},
                      FilterCase{"a swept low-pass ends closed", [](auto& b) { Synth::lowPass(b, 15000.0f, 300.0f, 0.7f, 0.1); }, 5000.0f, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in case names: "low-pass keeps
        // the bass" becomes "low_pass_keeps_the_bass". Two texts that differ only in punctuation
        // would collide.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Synth, TonesHaveTheirPitchAndSweepsGlide) {
    Synth s(1);
    auto a = s.tone(1.0, 440.0f);
    // 440 cycles with two crossings each make 880; the margin of 2 covers the ends.
    EXPECT_NEAR(zeroCrossings(a, 0, a.size()), 880, 2);
    // An octave-and-more glide: four times fewer crossings at the end.
    auto g = s.tone(1.0, 2000.0f, 500.0f);
    // In 0.02 s, 2000 Hz gives about 80 crossings and 500 Hz about 20, a ratio of 4. One crossing
    // more at the end gives 80 / 21 = 3.8, still within the margin.
    const size_t w = Synth::frames(0.02);
    const int start = zeroCrossings(g, 0, w), end = zeroCrossings(g, g.size() - w, g.size());
    EXPECT_NEAR(double(start) / end, 4.0, 0.3);
    for (Synth::Wave wave : {Synth::Wave::Sine, Synth::Wave::Triangle, Synth::Wave::Square, Synth::Wave::Saw}) {
        auto t = s.tone(0.1, 300.0f, -1.0f, wave);
        EXPECT_LE(Synth::peak(t), 1.01f);
        EXPECT_GT(Synth::peak(t), 0.5f);
    }
}

TEST(Synth, EnvelopeDecaysByItsTimeConstant) {
    // With an input of all ones, the output is the envelope itself.
    Synth::Buffer b(Synth::frames(0.5), 1.0f);
    Synth::envelope(b, 0.01, 0.1);
    EXPECT_NEAR(b[Synth::frames(0.005)], 0.5f, 0.01f);  // halfway up the attack
    EXPECT_NEAR(b[Synth::frames(0.01)], 1.0f, 0.01f);
    // 0.11 s is the 0.01 s attack plus one time constant of 0.1 s, where the level has dropped to
    // 1/e, about 0.37.
    EXPECT_NEAR(b[Synth::frames(0.11)], std::exp(-1.0f), 0.01f);
    Synth::Buffer f(Synth::frames(0.1), 1.0f);
    Synth::fadeEnds(f);
    EXPECT_EQ(f.front(), 0.0f);
    EXPECT_LT(f.back(), 0.01f);
    EXPECT_EQ(f[f.size() / 2], 1.0f);
}

TEST(Synth, NoiseFollowsTheSeed) {
    Synth a(42), b(42), c(43);
    auto na = a.noise(0.1), nb = b.noise(0.1), nc = c.noise(0.1);
    EXPECT_EQ(na, nb);
    EXPECT_NE(na, nc);
    EXPECT_LE(Synth::peak(na), 1.0f);
    // Uniform values in that range have a mean square of 1/3, hence a root mean square of about
    // 0.577.
    EXPECT_NEAR(rms(na), 1.0f / std::sqrt(3.0f), 0.02f);  // uniform in [-1, 1]
}

TEST(Synth, MixGrowsAndEchoRepeatsLater) {
    Synth::Buffer dst;
    Synth::mix(dst, Synth::Buffer(10, 1.0f), 0.5f, 1.0);
    // Mixing ten samples at 1.0 s into an empty buffer must lengthen it to hold them, with silence
    // in front.
    ASSERT_EQ(dst.size(), Synth::frames(1.0) + 10);
    EXPECT_EQ(dst[Synth::frames(1.0)], 0.5f);
    EXPECT_EQ(dst[0], 0.0f);

    Synth s(1);
    auto click = s.tone(0.01, 1000.0f);
    Synth::echo(click, 0.2, 0.5f, 2, 0.8f);
    // The second repeat starts at 0.4 s and lasts 0.01 s. This check also keeps the last window
    // below inside the buffer.
    ASSERT_GE(click.size(), Synth::frames(0.41));
    const auto window = [&](double at) {
        Synth::Buffer w(click.begin() + long(Synth::frames(at)), click.begin() + long(Synth::frames(at + 0.01)));
        return rms(w);
    };
    EXPECT_GT(window(0.2), 0.1f);
    EXPECT_LT(window(0.2), window(0.0));
    EXPECT_LT(window(0.4), window(0.2));
    EXPECT_LT(window(0.1), 0.01f);  // silence between the repeats
}

TEST(Synth, WrapLoopFoldsTheTailOntoTheStart) {
    Synth::Buffer b(150, 0.0f);
    b[120] = 1.0f;
    // The length is given in seconds, so 100 samples are divided by the rate. The 50 samples
    // beyond it are added to the start, which moves the one at 120 to 20.
    Synth::wrapLoop(b, 100.0 / Synth::kRate);
    ASSERT_EQ(b.size(), 100u);
    EXPECT_EQ(b[20], 1.0f);
}

} // namespace
