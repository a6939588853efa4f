#include "platform/engine/audio/SoundBank.h"

#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rm {
namespace {

using Buf = Synth::Buffer;
using Wave = Synth::Wave;

// ---------------------------------------------------------------------------
// Building blocks shared by the recipes.

// Ringing metal: inharmonic partials (a free bar's modes by default), the
// higher ones dying faster. Random phases keep repeats from sounding stamped.
Buf metal(Synth& s, float f, double decay, std::initializer_list<float> ratios = {1.0f, 2.756f, 5.404f},
          double length = -1.0) {
    const double len = length > 0.0 ? length : decay * 6.0;
    Buf out = Synth::silence(len);
    float amp = 1.0f;
    for (float r : ratios) {
        const float fr = f * r;
        if (fr > 16000.0f) break;
        Buf p = s.tone(len, fr * s.random().range(0.995f, 1.005f));
        Synth::envelope(p, 0.0002, decay / std::sqrt(r));
        Synth::mix(out, p, amp);
        amp *= 0.55f;
    }
    return out;
}

// The strike of two hard parts: a burst of noise through a resonance.
Buf clack(Synth& s, float f, float q, double decay = 0.008) {
    Buf b = s.noise(decay * 8.0 + 0.01);
    Synth::envelope(b, 0.0002, decay * 0.4);
    Synth::bandPass(b, f, -1.0f, q);
    Buf body = s.noise(decay * 8.0 + 0.01);
    Synth::envelope(body, 0.0003, decay);
    Synth::bandPass(body, f * 0.6f, -1.0f, 1.2f);
    Synth::mix(b, body, 0.6f);
    Synth::normalize(b, 1.0f);
    return b;
}

// A low knock: a sine falling in pitch.
Buf thud(Synth& s, float f0, float f1, double decay) {
    Buf b = s.tone(decay * 7.0, f0, f1, Wave::Sine, decay * 2.0);
    Synth::envelope(b, 0.001, decay);
    return b;
}

// Metal sliding on metal: band-limited noise with grit, swelling in and out.
Buf scrape(Synth& s, double seconds, float f) {
    Buf b = s.noise(seconds);
    Synth::bandPass(b, f, f * 1.3f, 1.5f);
    Buf grit = s.dust(seconds, 1800.0f);
    Synth::bandPass(grit, f * 1.5f, -1.0f, 1.0f);
    Synth::mix(b, grit, 0.8f);
    Synth::swell(b, seconds * 0.35, seconds * 0.5);
    Synth::normalize(b, 1.0f);
    return b;
}

// Cloth and leather moving: soft, dark noise.
Buf rustle(Synth& s, double seconds, float bright) {
    Buf b = s.noise(seconds);
    Synth::lowPass(b, bright, bright * 0.6f);
    Synth::highPass(b, 250.0f);
    Buf grit = s.dust(seconds, 500.0f);
    Synth::lowPass(grit, bright * 1.5f);
    Synth::mix(b, grit, 0.4f);
    Synth::swell(b, seconds * 0.4, seconds * 0.5);
    Synth::normalize(b, 1.0f);
    return b;
}

// Air pushed aside: band-limited noise sweeping, swelling in and out.
Buf whoosh(Synth& s, double len, float f0, float f1) {
    Buf b = s.noise(len);
    Synth::bandPass(b, f0, f1, 1.2f, len * 0.5);
    Synth::swell(b, len * 0.45, len * 0.5);
    return b;
}

// Trailing silence off, soft edges on, level set. Every one-shot ends here.
AudioClipPtr finish(std::string_view name, Buf b, float level) {
    Synth::removeDc(b);
    Synth::normalize(b, 1.0f);
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < 0.0015f) --end;
    b.resize(std::min(b.size(), end + Synth::frames(0.01)));
    Synth::fadeEnds(b, 0.0005, 0.015);
    Synth::normalize(b, level);
    return AudioClip::make(std::string(name), std::move(b));
}

// Loops keep their exact length and no fades: the end runs into the start.
AudioClipPtr finishLoop(std::string_view name, Buf b, double length, float level) {
    Synth::wrapLoop(b, length);
    Synth::removeDc(b);
    Synth::wrapLoop(b, length);
    Synth::normalize(b, level);
    return AudioClip::make(std::string(name), std::move(b));
}

// ---------------------------------------------------------------------------
// Guns.

struct ShotShape {
    float crackCut, crackDecay;     // the supersonic snap
    float bodyCut0, bodyCut1, bodyDecay;  // the blast
    float thumpF0, thumpF1, thumpDecay, thumpLevel;  // the chest punch
    float drive;
    double echoDelay;
    float echoFeedback;
    int echoRepeats;
};

Buf shot(Synth& s, const ShotShape& p) {
    Buf crack = s.noise(0.06);
    Synth::highPass(crack, 1200.0f);
    Synth::lowPass(crack, p.crackCut, p.crackCut * 0.5f);
    Synth::envelope(crack, 0.0002, p.crackDecay);

    Buf body = s.noise(p.bodyDecay * 8.0);
    Synth::lowPass(body, p.bodyCut0, p.bodyCut1, 0.8f, p.bodyDecay * 3.0);
    Synth::envelope(body, 0.0008, p.bodyDecay);

    Buf thump = thud(s, p.thumpF0, p.thumpF1, p.thumpDecay);

    Buf b;
    Synth::mix(b, crack, 0.8f);
    Synth::mix(b, body, 1.0f);
    Synth::mix(b, thump, p.thumpLevel);
    Synth::normalize(b, 1.0f);
    Synth::saturate(b, p.drive);
    Synth::reverb(b, 0.7f, 0.12f);
    Synth::echo(b, p.echoDelay, p.echoFeedback, p.echoRepeats, 0.55f);
    // Nothing above the ear's comfort: gunfire is loud enough without fizz.
    Synth::lowPass(b, 9000.0f);
    return b;
}

// Plain gunfire: one row a gun, read by shot().
struct ShotRecipe {
    const char* name;
    ShotShape shape;
};

// clang-format off
const ShotRecipe kShots[] = {
    //                crack            body                      thump                        drive echo
    {"shot_revolver", {7000.0f, 0.005f, 2600.0f, 320.0f, 0.05f,  150.0f, 55.0f, 0.05f,  0.6f,  2.0f, 0.23, 0.28f, 2}},
    {"shot_rifle",    {8500.0f, 0.004f, 3400.0f, 380.0f, 0.07f,  120.0f, 45.0f, 0.08f,  0.7f,  2.5f, 0.33, 0.32f, 3}},
    {"shot_shotgun",  {6500.0f, 0.008f, 2000.0f, 220.0f, 0.11f,   95.0f, 38.0f, 0.11f,  0.9f,  3.0f, 0.29, 0.33f, 3}},
    // The crank-fed gun: short and dry, so a stream of them stays a rattle.
    {"shot_crank",    {7800.0f, 0.004f, 3000.0f, 420.0f, 0.035f, 135.0f, 60.0f, 0.035f, 0.55f, 2.2f, 0.21, 0.14f, 1}},
};
// clang-format on

constexpr float kShotLevel = 0.89f;

AudioClipPtr shotHeavy(Synth& s) {
    // A launch: the rocket's hiss rising, then a deep blast.
    Buf hiss = s.noise(0.45);
    Synth::bandPass(hiss, 500.0f, 2600.0f, 0.9f);
    Synth::swell(hiss, 0.05, 0.3);
    Buf blast = shot(s, {5500.0f, 0.01f, 1400.0f, 140.0f, 0.2f, 75.0f, 30.0f, 0.18f, 1.0f, 2.5f, 0.41, 0.3f, 2});
    Synth::mix(blast, hiss, 0.35f);
    return finish("shot_heavy", blast, kShotLevel);
}

AudioClipPtr shotRocket(Synth& s) {
    // The dynamite launcher: a hollow pop out of the tube, then the stick's
    // fizz rushing away, falling in pitch as it goes.
    Buf pop = shot(s, {5200.0f, 0.006f, 1600.0f, 240.0f, 0.04f, 105.0f, 50.0f, 0.05f, 0.8f, 1.8f, 0.3, 0.18f, 1});
    Buf rush = s.noise(0.8);
    Synth::bandPass(rush, 2600.0f, 700.0f, 1.1f);
    Synth::swell(rush, 0.06, 0.55);
    Buf sparks = s.dust(0.8, 120.0f);
    Synth::bandPass(sparks, 3500.0f, -1.0f, 1.0f);
    Synth::swell(sparks, 0.05, 0.6);
    Synth::mix(rush, sparks, 0.4f);
    Synth::mix(pop, rush, 0.45f, 0.03);
    Synth::lowPass(pop, 9000.0f);
    return finish("shot_rocket", pop, kShotLevel);
}

// The mechanical sounds of guns and hands: strikes, rings, slides and
// knocks laid on a timeline. One row a sound, read by layered().
enum class Part { Clack, Metal, Scrape, Thud, Rustle, Whoosh };

// The fields each part reads:
//   Clack  f = resonance, q, t = decay      Metal  f = pitch, t = decay
//   Scrape t = length, f = centre           Thud   f = from, q = to (Hz), t = decay
//   Rustle t = length, f = brightness       Whoosh t = length, f = from, q = to (Hz)
struct Layer {
    Part part;
    float f;
    float q;
    double t;
    float gain;
    double at = 0.0;
};

struct LayeredRecipe {
    const char* name;
    std::vector<Layer> layers;
    float lowPass;  // 0: none
    float level;
};

Buf part(Synth& s, const Layer& l) {
    switch (l.part) {
    case Part::Clack: return clack(s, l.f, l.q, l.t);
    case Part::Metal: return metal(s, l.f, l.t);
    case Part::Scrape: return scrape(s, l.t, l.f);
    case Part::Thud: return thud(s, l.f, l.q, l.t);
    case Part::Rustle: return rustle(s, l.t, l.f);
    case Part::Whoosh: return whoosh(s, l.t, l.f, l.q);
    }
    return {};
}

AudioClipPtr layered(Synth& s, const LayeredRecipe& r) {
    Buf b;
    for (const Layer& l : r.layers) Synth::mix(b, part(s, l), l.gain, l.at);
    if (r.lowPass > 0.0f) Synth::lowPass(b, r.lowPass);
    return finish(r.name, b, r.level);
}

constexpr Part kClack = Part::Clack, kMetal = Part::Metal, kScrape = Part::Scrape, kThud = Part::Thud,
               kRustle = Part::Rustle, kWhoosh = Part::Whoosh;

// clang-format off
const std::vector<LayeredRecipe>& layeredRecipes() {
    static const std::vector<LayeredRecipe> table = {
        {"dry_fire", {
            {kClack, 2600.0f, 5.0f, 0.004, 0.8f},
            {kMetal, 3100.0f, 0.0f, 0.012, 0.25f},
            {kClack, 1800.0f, 4.0f, 0.004, 0.45f, 0.035},
        }, 8000.0f, 0.45f},
        {"reload_clip", {
            {kScrape, 2300.0f, 0.0f, 0.12, 0.25f},
            {kClack,  1400.0f, 4.0f, 0.008, 0.6f, 0.13},
            {kMetal,  2600.0f, 0.0f, 0.02, 0.15f, 0.13},
            {kScrape, 1800.0f, 0.0f, 0.1, 0.2f, 0.2},
            {kClack,   900.0f, 3.0f, 0.012, 0.9f, 0.36},
            {kThud,    180.0f, 120.0f, 0.02, 0.4f, 0.36},
        }, 8000.0f, 0.6f},
        {"reload_shell", {
            {kScrape, 1700.0f, 0.0f, 0.06, 0.25f},
            {kClack,  1100.0f, 3.0f, 0.01, 0.8f, 0.07},
            {kThud,    230.0f, 160.0f, 0.02, 0.5f, 0.07},
        }, 7000.0f, 0.5f},
        {"weapon_ready", {
            {kRustle, 1800.0f, 0.0f, 0.22, 0.35f},
            {kClack,  2000.0f, 5.0f, 0.008, 0.7f, 0.2},
            {kMetal,  2800.0f, 0.0f, 0.025, 0.2f, 0.2},
            {kClack,  1500.0f, 4.0f, 0.005, 0.4f, 0.27},
        }, 8000.0f, 0.5f},
        {"weapon_holster", {
            {kRustle, 1500.0f, 0.0f, 0.3, 0.45f},
            {kThud,    170.0f, 110.0f, 0.03, 0.6f, 0.24},
            {kClack,   900.0f, 2.5f, 0.01, 0.4f, 0.25},
        }, 7000.0f, 0.45f},
        {"bolt_action", {
            {kClack,  1700.0f, 4.0f, 0.008, 0.6f},         // handle up
            {kScrape, 2200.0f, 0.0f, 0.09, 0.3f, 0.05},    // back
            {kClack,  1200.0f, 4.0f, 0.01, 0.8f, 0.15},
            {kMetal,  2500.0f, 0.0f, 0.02, 0.2f, 0.15},
            {kScrape, 2600.0f, 0.0f, 0.08, 0.3f, 0.3},     // forward
            {kClack,  1500.0f, 4.0f, 0.01, 0.8f, 0.39},
            {kMetal,  2900.0f, 0.0f, 0.02, 0.2f, 0.39},
            {kClack,  1000.0f, 3.0f, 0.01, 0.7f, 0.5},     // handle down
            {kThud,    200.0f, 140.0f, 0.015, 0.3f, 0.5},
        }, 8000.0f, 0.6f},
        {"lever_action", {
            {kClack,  1300.0f, 4.0f, 0.008, 0.7f},
            {kMetal,  1800.0f, 0.0f, 0.04, 0.12f},         // the spring
            {kScrape, 1500.0f, 0.0f, 0.1, 0.25f, 0.03},
            {kClack,  1100.0f, 3.0f, 0.012, 0.9f, 0.18},
            {kThud,    210.0f, 150.0f, 0.015, 0.35f, 0.18},
            {kScrape, 1700.0f, 0.0f, 0.08, 0.2f, 0.22},
            {kClack,  1600.0f, 4.0f, 0.01, 0.8f, 0.33},
            {kMetal,  2700.0f, 0.0f, 0.02, 0.18f, 0.33},
        }, 8000.0f, 0.6f},
        {"pump_action", {
            {kScrape, 1200.0f, 0.0f, 0.08, 0.35f},
            {kClack,   800.0f, 2.5f, 0.015, 1.0f, 0.08},   // back
            {kThud,    180.0f, 120.0f, 0.02, 0.45f, 0.08},
            {kScrape, 1500.0f, 0.0f, 0.07, 0.3f, 0.14},
            {kClack,  1100.0f, 3.0f, 0.012, 0.9f, 0.21},   // forward
            {kMetal,  2000.0f, 0.0f, 0.02, 0.2f, 0.21},
        }, 7500.0f, 0.65f},
        // The double barrel: the lever thrown, the barrels swinging down on the hinge.
        {"break_open", {
            {kClack,  1900.0f, 5.0f, 0.006, 0.7f},         // lever
            {kMetal,  2500.0f, 0.0f, 0.02, 0.18f},
            {kScrape, 1300.0f, 0.0f, 0.12, 0.3f, 0.04},    // the hinge
            {kClack,  1000.0f, 3.0f, 0.012, 0.8f, 0.16},   // stops open
            {kThud,    190.0f, 130.0f, 0.02, 0.5f, 0.16},
        }, 7500.0f, 0.55f},
        // ... and snapped shut, the latch catching after the barrels meet.
        {"barrel_close", {
            {kScrape, 1500.0f, 0.0f, 0.06, 0.25f},
            {kClack,  1200.0f, 3.5f, 0.012, 1.0f, 0.06},
            {kThud,    220.0f, 150.0f, 0.02, 0.5f, 0.06},
            {kMetal,  2300.0f, 0.0f, 0.025, 0.2f, 0.06},
            {kClack,  2400.0f, 6.0f, 0.003, 0.4f, 0.1},    // latch
        }, 8000.0f, 0.6f},
        // A cartridge thumbed into a tube or a chamber: brass on steel, then seated.
        {"shell_insert", {
            {kScrape, 1900.0f, 0.0f, 0.05, 0.2f},
            {kClack,  1500.0f, 3.0f, 0.008, 0.8f, 0.05},
            {kMetal,  3200.0f, 0.0f, 0.012, 0.15f, 0.05},
            {kThud,    260.0f, 180.0f, 0.012, 0.3f, 0.05},
        }, 7500.0f, 0.45f},
        // A club or a rifle butt cutting the air.
        {"melee_swing", {
            {kWhoosh, 380.0f, 1800.0f, 0.3, 1.0f},
            {kRustle, 1300.0f, 0.0f, 0.18, 0.2f},
        }, 0.0f, 0.45f},
    };
    return table;
}
// clang-format on

AudioClipPtr reloadRevolver(Synth& s) {
    Buf b;
    // Gate opens.
    Synth::mix(b, clack(s, 2200.0f, 5.0f), 0.7f);
    Synth::mix(b, metal(s, 2900.0f, 0.02), 0.2f);
    // Cartridges going into the chambers.
    for (int i = 0; i < 6; ++i) {
        const double at = 0.16 + i * 0.07 + s.random().range(-0.012f, 0.012f);
        Synth::mix(b, clack(s, s.random().range(1500.0f, 2000.0f), 3.0f, 0.005), 0.35f, at);
        Synth::mix(b, metal(s, s.random().range(3300.0f, 3900.0f), 0.01), 0.1f, at);
    }
    // The cylinder's ratchet, then the gate snapping shut.
    for (int i = 0; i < 6; ++i) Synth::mix(b, clack(s, 3000.0f, 7.0f, 0.002), 0.25f, 0.66 + i * 0.035);
    Synth::mix(b, clack(s, 1500.0f, 4.0f, 0.01), 0.9f, 0.92);
    Synth::mix(b, metal(s, 2400.0f, 0.03), 0.2f, 0.92);
    Synth::lowPass(b, 8500.0f);
    return finish("reload_revolver", b, 0.65f);
}

// A brass case bouncing a few times, each bounce sooner and softer.
AudioClipPtr shellDrop(Synth& s, int take) {
    Buf b;
    const float f = s.random().range(2100.0f, 2900.0f);
    double at = 0.0, gap = s.random().range(0.09f, 0.13f);
    float amp = 1.0f;
    for (int i = 0; i < 4; ++i) {
        Synth::mix(b, metal(s, f * s.random().range(0.97f, 1.03f), 0.05 * amp + 0.015), amp, at);
        Synth::mix(b, clack(s, 4000.0f, 2.0f, 0.002), 0.3f * amp, at);
        at += gap;
        gap *= s.random().range(0.5f, 0.7f);
        amp *= s.random().range(0.45f, 0.6f);
    }
    Synth::lowPass(b, 8500.0f);
    return finish("shell_drop_" + std::to_string(take), b, 0.32f);
}

// ---------------------------------------------------------------------------
// Bodies.

struct Voice {
    float f0, f1, f2, f3;
    double length;
};

// A grunt: a buzzing throat through three vowel resonances, pitch falling.
AudioClipPtr hurt(Synth& s, int take, const Voice& v) {
    Buf throat = s.tone(v.length, v.f0 * 1.18f, v.f0 * 0.78f, Wave::Saw);
    Buf breath = s.noise(v.length);
    Synth::lowPass(breath, 3000.0f);
    Synth::mix(throat, breath, 0.12f);
    Buf b = Synth::silence(v.length);
    const float formants[3] = {v.f1, v.f2, v.f3};
    const float levels[3] = {1.0f, 0.55f, 0.2f};
    const float qs[3] = {5.0f, 6.0f, 8.0f};
    for (int i = 0; i < 3; ++i) {
        Buf f = throat;
        Synth::bandPass(f, formants[i] * 1.08f, formants[i] * 0.92f, qs[i]);
        Synth::mix(b, f, levels[i]);
    }
    Synth::envelope(b, 0.02, v.length * 0.45);
    Synth::swell(b, 0.005, v.length * 0.3);
    Synth::normalize(b, 1.0f);
    Synth::saturate(b, 1.5f);
    Synth::lowPass(b, 4500.0f);
    Synth::reverb(b, 0.4f, 0.08f);
    return finish("hurt_" + std::to_string(take), b, 0.55f);
}

// An outlaw's barked call ("Hey!", "There!", "Get 'im!"): a strained voice
// whose vowel glides from one shape to the next, a breath or a tongue's
// burst before it, the street's echo after.
struct Bark {
    float f0;
    float from[3], to[3];  // vowel formants at the start and the end
    double length;
    bool twoSyllables;
    float onset;  // level of the consonant before the vowel; 0: none
};

Buf syllable(Synth& s, float f0, const float (&from)[3], const float (&to)[3], double len) {
    Buf throat = s.tone(len, f0 * 1.3f, f0 * 0.9f, Wave::Saw);
    Buf breath = s.noise(len);
    Synth::lowPass(breath, 3500.0f);
    Synth::mix(throat, breath, 0.18f);
    Buf b = Synth::silence(len);
    const float levels[3] = {1.0f, 0.6f, 0.25f};
    const float qs[3] = {5.0f, 6.0f, 8.0f};
    for (int i = 0; i < 3; ++i) {
        Buf f = throat;
        Synth::bandPass(f, from[i], to[i], qs[i], len * 0.7);
        Synth::mix(b, f, levels[i]);
    }
    Synth::envelope(b, 0.012, len * 0.55);
    Synth::swell(b, 0.004, len * 0.3);
    return b;
}

AudioClipPtr shout(Synth& s, int take, const Bark& k) {
    Buf b;
    double at = 0.0;
    if (k.onset > 0.0f) {
        Buf burst = s.noise(0.05);
        Synth::highPass(burst, 1500.0f);
        Synth::envelope(burst, 0.0005, 0.012);
        Synth::mix(b, burst, k.onset);
        at = 0.02;
    }
    Synth::mix(b, syllable(s, k.f0, k.from, k.to, k.length), 1.0f, at);
    if (k.twoSyllables) Synth::mix(b, syllable(s, k.f0 * 0.85f, k.to, k.from, k.length * 0.8), 0.8f, at + k.length * 0.75);
    Synth::normalize(b, 1.0f);
    Synth::saturate(b, 2.2f);
    Synth::lowPass(b, 4800.0f);
    Synth::reverb(b, 0.6f, 0.1f);
    Synth::echo(b, 0.32, 0.22f, 1, 0.5f);
    return finish("shout_" + std::to_string(take), b, 0.6f);
}

// Boots on dry dirt: the heel's knock, then the crunch of grit under the sole.
AudioClipPtr footstep(Synth& s, int take) {
    const float var = s.random().range(0.85f, 1.15f);
    Buf heel = s.noise(0.08);
    Synth::lowPass(heel, 500.0f * var);
    Synth::envelope(heel, 0.002, 0.015);
    Buf knock = thud(s, 110.0f * var, 60.0f, 0.012);
    Buf crunch = s.dust(0.14, 900.0f);
    Synth::bandPass(crunch, 2200.0f * var, -1.0f, 0.9f);
    Buf hush = s.noise(0.14);
    Synth::bandPass(hush, 1500.0f * var, -1.0f, 1.0f);
    Synth::mix(crunch, hush, 0.3f);
    Synth::envelope(crunch, 0.006, 0.035);
    Buf b;
    Synth::mix(b, heel, 1.0f);
    Synth::mix(b, knock, 0.5f);
    Synth::mix(b, crunch, 0.45f, s.random().range(0.022f, 0.036f));
    Synth::lowPass(b, 7000.0f);
    return finish("footstep_" + std::to_string(take), b, 0.35f);
}

// One hoof on packed earth: a hollow clop with a dull knock under it.
Buf hoofBeat(Synth& s, float var) {
    Buf clop = s.noise(0.06);
    Synth::envelope(clop, 0.0005, 0.012);
    Synth::bandPass(clop, 700.0f * var, -1.0f, 4.0f);
    Buf b;
    Synth::mix(b, clop, 1.0f);
    Synth::mix(b, thud(s, 160.0f * var, 90.0f, 0.02), 0.6f);
    Buf dirt = s.dust(0.08, 700.0f);
    Synth::lowPass(dirt, 3000.0f);
    Synth::envelope(dirt, 0.002, 0.02);
    Synth::mix(b, dirt, 0.15f, 0.004);
    return b;
}

AudioClipPtr hoof(Synth& s, int take) {
    Buf b = hoofBeat(s, s.random().range(0.85f, 1.15f));
    Synth::lowPass(b, 7000.0f);
    return finish("hoof_" + std::to_string(take), b, 0.5f);
}

AudioClipPtr hoofGallop(Synth& s) {
    // Four feet, then the moment all four are off the ground.
    constexpr double kCycle = 0.56;
    const double at[4] = {0.0, 0.075, 0.17, 0.24};
    const float level[4] = {0.8f, 0.9f, 0.7f, 1.0f};
    Buf b = Synth::silence(kCycle);
    for (int i = 0; i < 4; ++i) Synth::mix(b, hoofBeat(s, s.random().range(0.9f, 1.1f)), level[i], at[i]);
    Synth::lowPass(b, 7000.0f);
    return finishLoop("hoof_gallop", b, kCycle, 0.5f);
}

// ---------------------------------------------------------------------------
// The west.

AudioClipPtr trainWhistle(Synth& s) {
    // A three-chime steam whistle: a soft minor chord, each pipe breathy.
    constexpr double kLength = 2.2;
    const float pipes[3] = {392.0f, 493.9f, 659.3f};
    Buf b = Synth::silence(kLength);
    for (float f : pipes) {
        Buf pipe = s.vibratoTone(kLength, f * s.random().range(0.997f, 1.003f), 5.2f, 0.07f, Wave::Triangle, 1.5f, 0.18);
        Buf air = s.noise(kLength);
        Synth::bandPass(air, f, -1.0f, 10.0f);
        Synth::mix(pipe, air, 0.6f);
        Synth::mix(b, pipe, 1.0f / 3.0f);
    }
    Buf steam = s.noise(kLength);
    Synth::bandPass(steam, 2500.0f, -1.0f, 0.7f);
    Synth::mix(b, steam, 0.04f);
    Synth::highPass(b, 180.0f);
    Synth::lowPass(b, 3500.0f);
    Synth::swell(b, 0.14, 0.55);
    Synth::reverb(b, 1.0f, 0.25f);
    Synth::echo(b, 0.45, 0.3f, 2, 0.6f);
    return finish("train_whistle", b, 0.5f);
}

// Ambience loops: quiet beds under a level, so a lull is never dead air.

// Prairie wind: dark noise with slow gusts, a sign creaking now and then.
Buf windBed(Synth& s, double length) {
    Buf b = s.brownNoise(length);
    Synth::lowPass(b, 700.0f);
    Buf hiss = s.noise(length);
    Synth::bandPass(hiss, 900.0f, 1400.0f, 0.8f, length);
    Synth::mix(b, hiss, 0.25f);
    Synth::normalize(b, 1.0f);
    // Two gusts per loop: a slow swell of the whole bed.
    Buf gust = Synth::silence(length);
    const size_t n = gust.size();
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        gust[i] = float(0.7 + 0.3 * std::sin(6.2831853 * 2.0 * t) * std::sin(6.2831853 * t + 0.7));
    }
    Synth::multiply(b, gust);
    for (double at : {length * 0.3, length * 0.78}) {
        Buf creak = s.tone(0.5, 380.0f, 300.0f, Wave::Saw, 0.5);
        Synth::bandPass(creak, 600.0f, -1.0f, 3.0f);
        Synth::swell(creak, 0.1, 0.3);
        Synth::mix(b, creak, 0.18f, at);
    }
    return b;
}

AudioClipPtr ambienceWind(Synth& s) {
    constexpr double kLength = 12.0;
    return finishLoop("ambience_wind", windBed(s, kLength), kLength, 0.3f);
}

// The saloon: a low room murmur and an upright piano picking a tune.
AudioClipPtr ambienceSaloon(Synth& s) {
    constexpr double kLength = 9.6;
    Buf b = s.brownNoise(kLength);
    Synth::bandPass(b, 300.0f, -1.0f, 0.7f);
    Synth::normalize(b, 0.35f);
    // A ragtime-ish walk: bass on the beat, a chord after, a melody above.
    const float bass[4] = {130.8f, 98.0f, 110.0f, 87.3f};
    const float tune[16] = {523.3f, 587.3f, 659.3f, 523.3f, 784.0f, 659.3f, 587.3f, 523.3f,
                            440.0f, 523.3f, 587.3f, 440.0f, 392.0f, 440.0f, 523.3f, 392.0f};
    const double beat = kLength / 16.0;
    for (int i = 0; i < 16; ++i) {
        auto note = [&](float f, float level, double at, double len) {
            Buf n = s.tone(len, f * s.random().range(0.998f, 1.002f), -1.0f, Wave::Triangle);
            Buf h = s.tone(len, f * 2.003f, -1.0f, Wave::Sine);
            Synth::mix(n, h, 0.3f);
            Synth::envelope(n, 0.004, len * 0.3);
            Synth::mix(b, n, level, at);
        };
        if (i % 2 == 0) note(bass[(i / 4) % 4], 0.5f, beat * i, beat * 1.6);
        else note(bass[(i / 4) % 4] * 2.5f, 0.25f, beat * i, beat * 0.9);
        note(tune[i], 0.35f, beat * i + beat * 0.5, beat * 1.2);
    }
    Synth::reverb(b, 0.5f, 0.2f);
    return finishLoop("ambience_saloon", b, kLength, 0.3f);
}

// On the train: the wind of its speed and the wheels on the rail joints.
AudioClipPtr ambienceTrain(Synth& s) {
    constexpr double kLength = 4.8;
    Buf b = windBed(s, kLength);
    Synth::gain(b, 0.6f);
    for (int i = 0; i < 8; ++i) {
        Buf joint = clack(s, 260.0f, 2.0f, 0.03);
        Synth::mix(b, joint, 0.45f, i * 0.6);
        Synth::mix(b, joint, 0.35f, i * 0.6 + 0.11);
    }
    Synth::lowPass(b, 4000.0f);
    return finishLoop("ambience_train", b, kLength, 0.32f);
}

// The theme: a lonesome whistled tune over a strummed guitar, for the menus
// and the result screen.
AudioClipPtr theme(Synth& s) {
    constexpr double kBeat = 0.42;
    constexpr int kBeats = 16;
    Buf b = Synth::silence(kBeat * kBeats + 1.2);
    // Am - G - F - E, two beats a chord, strummed low to high.
    const float chords[4][3] = {{110.0f, 164.8f, 220.0f}, {98.0f, 146.8f, 196.0f}, {87.3f, 130.8f, 174.6f}, {82.4f, 123.5f, 164.8f}};
    for (int beat = 0; beat < kBeats; ++beat) {
        const auto& c = chords[(beat / 4) % 4];
        for (int k = 0; k < 3; ++k) {
            Buf pluck = s.tone(kBeat * 1.8, c[k] * 2.0f, -1.0f, Wave::Saw);
            Synth::lowPass(pluck, 2200.0f, 500.0f, 0.707f, kBeat);
            Synth::envelope(pluck, 0.003, kBeat * 0.5);
            Synth::mix(b, pluck, beat % 2 == 0 ? 0.3f : 0.18f, beat * kBeat + k * 0.018);
        }
    }
    // The whistle: a falling phrase, then its answer.
    const float tune[] = {659.3f, 587.3f, 523.3f, 493.9f, 440.0f, 0.0f, 523.3f, 493.9f,
                          440.0f, 392.0f, 329.6f, 0.0f, 440.0f, 493.9f, 440.0f, 0.0f};
    for (int n = 0; n < kBeats; ++n) {
        if (tune[n] <= 0.0f) continue;
        const double len = (n + 1 < kBeats && tune[n + 1] <= 0.0f) ? kBeat * 1.9 : kBeat * 0.95;
        Buf note = s.vibratoTone(len, tune[n], 5.5f, 0.12f, Wave::Sine, 0.8f, 0.06);
        Synth::swell(note, 0.04, len * 0.4);
        Synth::mix(b, note, 0.32f, n * kBeat);
    }
    Synth::reverb(b, 0.8f, 0.25f);
    return finish("theme", b, 0.6f);
}

AudioClipPtr explosion(Synth& s) {
    Buf crack = s.noise(0.08);
    Synth::highPass(crack, 800.0f);
    Synth::lowPass(crack, 6000.0f);
    Synth::envelope(crack, 0.0005, 0.012);

    Buf blast = s.noise(2.5);
    Synth::lowPass(blast, 3000.0f, 110.0f, 0.8f, 1.2);
    Synth::envelope(blast, 0.003, 0.4);

    Buf sub = thud(s, 70.0f, 28.0f, 0.3);
    Buf rumble = s.brownNoise(3.0);
    Synth::lowPass(rumble, 220.0f);
    Synth::envelope(rumble, 0.05, 0.8);

    Buf debris = s.dust(1.6, 70.0f);
    Synth::bandPass(debris, 2500.0f, -1.0f, 1.0f);
    Synth::envelope(debris, 0.1, 0.5);

    Buf b;
    Synth::mix(b, crack, 0.6f);
    Synth::mix(b, blast, 1.0f);
    Synth::mix(b, sub, 0.9f);
    Synth::mix(b, rumble, 0.5f);
    Synth::mix(b, debris, 0.25f, 0.15);
    Synth::normalize(b, 1.0f);
    Synth::saturate(b, 2.5f);
    Synth::reverb(b, 1.2f, 0.18f);
    Synth::echo(b, 0.5, 0.3f, 2, 0.5f);
    Synth::lowPass(b, 8000.0f);
    return finish("explosion", b, 0.89f);
}

AudioClipPtr fuse(Synth& s) {
    // A fizzing fuse with sparks spitting now and then; a one-second loop.
    Buf b = s.noise(1.3);
    Synth::highPass(b, 3000.0f);
    Synth::lowPass(b, 9000.0f);
    Synth::gain(b, 0.25f);
    Buf sparks = s.dust(1.3, 45.0f);
    Synth::bandPass(sparks, 4000.0f, -1.0f, 1.0f);
    Synth::mix(b, sparks, 1.0f);
    return finishLoop("fuse", b, 1.0, 0.3f);
}

AudioClipPtr ricochet(Synth& s, int take) {
    const float top = take == 1 ? 3200.0f : 2600.0f;
    const double len = take == 1 ? 0.55 : 0.7;
    Buf hit = s.noise(0.03);
    Synth::highPass(hit, 1500.0f);
    Synth::envelope(hit, 0.0002, 0.004);
    Buf whine = s.tone(len, top, top * 0.33f, Wave::Sine, len * 0.9);
    Buf edge = s.tone(len, top * 0.5f, top * 0.17f, Wave::Triangle, len * 0.9);
    Synth::mix(whine, edge, 0.25f);
    Synth::envelope(whine, 0.008, len * 0.35);
    Buf b;
    Synth::mix(b, hit, 0.7f);
    Synth::mix(b, whine, 0.5f, 0.004);
    Synth::lowPass(b, 7000.0f);
    Synth::reverb(b, 0.6f, 0.15f);
    Synth::echo(b, 0.25, 0.25f, 1, 0.5f);
    return finish("ricochet_" + std::to_string(take), b, 0.55f);
}

// ---------------------------------------------------------------------------
// Combat.

AudioClipPtr bloodImpact(Synth& s, int take) {
    const float var = s.random().range(0.85f, 1.15f);
    Buf thump = s.noise(0.1);
    Synth::lowPass(thump, 600.0f * var);
    Synth::envelope(thump, 0.001, 0.02);
    Buf squelch = s.noise(0.18);
    Synth::bandPass(squelch, 1400.0f * var, 350.0f * var, 3.0f, 0.1);
    Synth::envelope(squelch, 0.003, 0.04);
    Buf b;
    Synth::mix(b, thump, 1.0f);
    Synth::mix(b, squelch, 0.8f, 0.005);
    Synth::normalize(b, 1.0f);
    Synth::saturate(b, 1.5f);
    return finish("blood_impact_" + std::to_string(take), b, 0.5f);
}

AudioClipPtr meleeHit(Synth& s) {
    Buf knock = s.noise(0.15);
    Synth::lowPass(knock, 900.0f, 300.0f);
    Synth::envelope(knock, 0.001, 0.03);
    Buf b;
    Synth::mix(b, knock, 1.0f);
    Synth::mix(b, thud(s, 150.0f, 70.0f, 0.03), 0.8f);
    Synth::normalize(b, 1.0f);
    Synth::saturate(b, 1.8f);
    return finish("melee_hit", b, 0.55f);
}

AudioClipPtr swing(Synth& s, int take) {
    const double len = take == 1 ? 0.28 : 0.34;
    Buf b = whoosh(s, len, 450.0f, take == 1 ? 2000.0f : 1600.0f);
    return finish("swing_" + std::to_string(take), b, 0.4f);
}

AudioClipPtr throwSound(Synth& s) {
    Buf b = whoosh(s, 0.4, 300.0f, 1200.0f);
    Synth::mix(b, rustle(s, 0.2, 1400.0f), 0.3f);
    return finish("throw", b, 0.4f);
}

// ---------------------------------------------------------------------------
// Menus: short, round and quiet.

AudioClipPtr uiTap(Synth& s) {
    Buf b = s.tone(0.08, 900.0f, 820.0f);
    Synth::envelope(b, 0.0005, 0.012);
    Buf knock = s.tone(0.03, 2600.0f);
    Synth::envelope(knock, 0.0003, 0.004);
    Synth::mix(b, knock, 0.25f);
    return finish("ui_tap", b, 0.35f);
}

AudioClipPtr uiClick(Synth& s) {
    Buf b = s.tone(0.05, 1500.0f, 1400.0f);
    Synth::envelope(b, 0.0003, 0.006);
    Buf tick = s.tone(0.02, 3900.0f);
    Synth::envelope(tick, 0.0002, 0.002);
    Synth::mix(b, tick, 0.2f);
    return finish("ui_click", b, 0.3f);
}

AudioClipPtr popup(Synth& s) {
    Buf b = s.tone(0.18, 520.0f, 780.0f, Wave::Sine, 0.08);
    Buf warm = s.tone(0.18, 1040.0f, 1560.0f, Wave::Triangle, 0.08);
    Synth::mix(b, warm, 0.12f);
    Synth::envelope(b, 0.004, 0.05);
    return finish("popup", b, 0.35f);
}

AudioClipPtr pickup(Synth& s) {
    // Two bell-like notes a fifth apart.
    Buf b;
    const float notes[2] = {1046.5f, 1568.0f};
    for (int i = 0; i < 2; ++i) {
        Buf n = s.tone(0.35, notes[i]);
        Buf over = s.tone(0.35, notes[i] * 2.0f);
        Synth::envelope(over, 0.002, 0.03);
        Synth::mix(n, over, 0.2f);
        Synth::envelope(n, 0.003, 0.09);
        Synth::mix(b, n, 1.0f, i * 0.07);
    }
    return finish("pickup", b, 0.4f);
}

AudioClipPtr cash(Synth& s) {
    Buf b;
    const double at[5] = {0.0, 0.05, 0.11, 0.14, 0.2};
    for (double t : at)
        Synth::mix(b, metal(s, s.random().range(3300.0f, 4300.0f), 0.06, {1.0f, 1.52f, 2.41f}),
                   s.random().range(0.6f, 1.0f), t);
    Synth::lowPass(b, 9000.0f);
    Synth::reverb(b, 0.5f, 0.1f);
    return finish("cash", b, 0.4f);
}

// ---------------------------------------------------------------------------

struct Recipe {
    std::string name;
    std::function<AudioClipPtr(Synth&)> make;
};

// Every clip by name: the table rows first, then the few with a shape of
// their own, then the families of takes.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = [] {
        std::vector<Recipe> t;
        for (const ShotRecipe& r : kShots)
            t.push_back({r.name, [&r](Synth& s) { return finish(r.name, shot(s, r.shape), kShotLevel); }});
        for (const LayeredRecipe& r : layeredRecipes()) t.push_back({r.name, [&r](Synth& s) { return layered(s, r); }});
        const std::pair<const char*, AudioClipPtr (*)(Synth&)> made[] = {
            {"shot_heavy", shotHeavy},
            {"shot_rocket", shotRocket},
            {"reload_revolver", reloadRevolver},
            {"hoof_gallop", hoofGallop},
            {"train_whistle", trainWhistle},
            {"theme", theme},
            {"ambience_wind", ambienceWind},
            {"ambience_saloon", ambienceSaloon},
            {"ambience_train", ambienceTrain},
            {"explosion", explosion},
            {"fuse", fuse},
            {"melee_hit", meleeHit},
            {"throw", throwSound},
            {"ui_tap", uiTap},
            {"ui_click", uiClick},
            {"popup", popup},
            {"pickup", pickup},
            {"cash", cash},
        };
        for (auto [name, fn] : made) t.push_back({name, fn});
        static const Voice voices[4] = {
            {130.0f, 650.0f, 1080.0f, 2450.0f, 0.32},  // "uh"
            {150.0f, 730.0f, 1250.0f, 2500.0f, 0.28},  // "ah"
            {115.0f, 500.0f, 900.0f, 2400.0f, 0.38},   // "oh"
            {165.0f, 600.0f, 1700.0f, 2550.0f, 0.25},  // "eh"
        };
        auto takes = [&](const char* stem, int n, std::function<AudioClipPtr(Synth&, int)> fn) {
            for (int i = 1; i <= n; ++i)
                t.push_back({std::string(stem) + "_" + std::to_string(i), [fn, i](Synth& s) { return fn(s, i); }});
        };
        takes("shell_drop", 3, shellDrop);
        takes("hurt", 4, [](Synth& s, int i) { return hurt(s, i, voices[i - 1]); });
        takes("footstep", 4, footstep);
        takes("hoof", 3, hoof);
        takes("ricochet", 2, ricochet);
        takes("blood_impact", 2, bloodImpact);
        takes("swing", 2, swing);
        // clang-format off
        static const Bark barks[4] = {
            {170.0f, {600.0f, 1700.0f, 2550.0f}, {400.0f, 2000.0f, 2600.0f}, 0.32, false, 0.3f},  // "hey!"
            {150.0f, {730.0f, 1250.0f, 2500.0f}, {500.0f, 1400.0f, 2450.0f}, 0.36, false, 0.6f},  // "there!"
            {160.0f, {600.0f, 1700.0f, 2550.0f}, {550.0f, 1800.0f, 2500.0f}, 0.22, true, 0.5f},   // "get 'im!"
            {140.0f, {730.0f, 1250.0f, 2500.0f}, {650.0f, 1080.0f, 2450.0f}, 0.28, true, 0.0f},   // "yah-ha!"
        };
        // clang-format on
        takes("shout", 4, [](Synth& s, int i) { return shout(s, i, barks[i - 1]); });
        return t;
    }();
    return table;
}

uint64_t hashName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

} // namespace

std::vector<std::string> SoundBank::names() {
    std::vector<std::string> out;
    for (auto& r : recipes()) out.push_back(r.name);
    return out;
}

AudioClipPtr SoundBank::make(std::string_view name, uint64_t seed) {
    for (auto& r : recipes()) {
        if (name != r.name) continue;
        Synth s(seed ^ hashName(r.name));
        return r.make(s);
    }
    return nullptr;
}

void SoundBank::build(ClipLibrary& library, uint64_t seed) {
    // Deferred: a sound is synthesised when something first plays (or
    // reads) it, so a start-up that fetches one clip pays for one.
    for (auto& r : recipes()) {
        std::string name = r.name;
        library.add(AudioClip::deferred(name, [name, seed] { return make(name, seed); }));
    }
}

} // namespace rm
