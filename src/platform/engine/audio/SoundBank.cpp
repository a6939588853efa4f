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

struct ShotSpec {
    float crackCut, crackDecay;     // the supersonic snap
    float bodyCut0, bodyCut1, bodyDecay;  // the blast
    float thumpF0, thumpF1, thumpDecay, thumpLevel;  // the chest punch
    float drive;
    double echoDelay;
    float echoFeedback;
    int echoRepeats;
};

Buf shot(Synth& s, const ShotSpec& p) {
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

AudioClipPtr shotRevolver(Synth& s) {
    return finish("shot_revolver",
                  shot(s, {7000.0f, 0.005f, 2600.0f, 320.0f, 0.05f, 150.0f, 55.0f, 0.05f, 0.6f, 2.0f, 0.23, 0.28f, 2}),
                  0.89f);
}

AudioClipPtr shotRifle(Synth& s) {
    return finish("shot_rifle",
                  shot(s, {8500.0f, 0.004f, 3400.0f, 380.0f, 0.07f, 120.0f, 45.0f, 0.08f, 0.7f, 2.5f, 0.33, 0.32f, 3}),
                  0.89f);
}

AudioClipPtr shotShotgun(Synth& s) {
    return finish("shot_shotgun",
                  shot(s, {6500.0f, 0.008f, 2000.0f, 220.0f, 0.11f, 95.0f, 38.0f, 0.11f, 0.9f, 3.0f, 0.29, 0.33f, 3}),
                  0.89f);
}

AudioClipPtr shotHeavy(Synth& s) {
    // A launch: the rocket's hiss rising, then a deep blast.
    Buf hiss = s.noise(0.45);
    Synth::bandPass(hiss, 500.0f, 2600.0f, 0.9f);
    Synth::swell(hiss, 0.05, 0.3);
    Buf blast = shot(s, {5500.0f, 0.01f, 1400.0f, 140.0f, 0.2f, 75.0f, 30.0f, 0.18f, 1.0f, 2.5f, 0.41, 0.3f, 2});
    Synth::mix(blast, hiss, 0.35f);
    return finish("shot_heavy", blast, 0.89f);
}

AudioClipPtr dryFire(Synth& s) {
    Buf b;
    Synth::mix(b, clack(s, 2600.0f, 5.0f, 0.004), 0.8f);
    Synth::mix(b, metal(s, 3100.0f, 0.012), 0.25f);
    Synth::mix(b, clack(s, 1800.0f, 4.0f, 0.004), 0.45f, 0.035);
    Synth::lowPass(b, 8000.0f);
    return finish("dry_fire", b, 0.45f);
}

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

AudioClipPtr reloadClip(Synth& s) {
    Buf b;
    Synth::mix(b, scrape(s, 0.12, 2300.0f), 0.25f);
    Synth::mix(b, clack(s, 1400.0f, 4.0f), 0.6f, 0.13);
    Synth::mix(b, metal(s, 2600.0f, 0.02), 0.15f, 0.13);
    Synth::mix(b, scrape(s, 0.1, 1800.0f), 0.2f, 0.2);
    Synth::mix(b, clack(s, 900.0f, 3.0f, 0.012), 0.9f, 0.36);
    Synth::mix(b, thud(s, 180.0f, 120.0f, 0.02), 0.4f, 0.36);
    Synth::lowPass(b, 8000.0f);
    return finish("reload_clip", b, 0.6f);
}

AudioClipPtr reloadShell(Synth& s) {
    Buf b;
    Synth::mix(b, scrape(s, 0.06, 1700.0f), 0.25f);
    Synth::mix(b, clack(s, 1100.0f, 3.0f, 0.01), 0.8f, 0.07);
    Synth::mix(b, thud(s, 230.0f, 160.0f, 0.02), 0.5f, 0.07);
    Synth::lowPass(b, 7000.0f);
    return finish("reload_shell", b, 0.5f);
}

AudioClipPtr weaponReady(Synth& s) {
    Buf b;
    Synth::mix(b, rustle(s, 0.22, 1800.0f), 0.35f);
    Synth::mix(b, clack(s, 2000.0f, 5.0f), 0.7f, 0.2);
    Synth::mix(b, metal(s, 2800.0f, 0.025), 0.2f, 0.2);
    Synth::mix(b, clack(s, 1500.0f, 4.0f, 0.005), 0.4f, 0.27);
    Synth::lowPass(b, 8000.0f);
    return finish("weapon_ready", b, 0.5f);
}

AudioClipPtr weaponHolster(Synth& s) {
    Buf b;
    Synth::mix(b, rustle(s, 0.3, 1500.0f), 0.45f);
    Synth::mix(b, thud(s, 170.0f, 110.0f, 0.03), 0.6f, 0.24);
    Synth::mix(b, clack(s, 900.0f, 2.5f, 0.01), 0.4f, 0.25);
    Synth::lowPass(b, 7000.0f);
    return finish("weapon_holster", b, 0.45f);
}

AudioClipPtr boltAction(Synth& s) {
    Buf b;
    Synth::mix(b, clack(s, 1700.0f, 4.0f), 0.6f);                     // handle up
    Synth::mix(b, scrape(s, 0.09, 2200.0f), 0.3f, 0.05);              // back
    Synth::mix(b, clack(s, 1200.0f, 4.0f, 0.01), 0.8f, 0.15);
    Synth::mix(b, metal(s, 2500.0f, 0.02), 0.2f, 0.15);
    Synth::mix(b, scrape(s, 0.08, 2600.0f), 0.3f, 0.3);               // forward
    Synth::mix(b, clack(s, 1500.0f, 4.0f, 0.01), 0.8f, 0.39);
    Synth::mix(b, metal(s, 2900.0f, 0.02), 0.2f, 0.39);
    Synth::mix(b, clack(s, 1000.0f, 3.0f, 0.01), 0.7f, 0.5);           // handle down
    Synth::mix(b, thud(s, 200.0f, 140.0f, 0.015), 0.3f, 0.5);
    Synth::lowPass(b, 8000.0f);
    return finish("bolt_action", b, 0.6f);
}

AudioClipPtr leverAction(Synth& s) {
    Buf b;
    Synth::mix(b, clack(s, 1300.0f, 4.0f), 0.7f);
    Synth::mix(b, metal(s, 1800.0f, 0.04), 0.12f);                    // the spring
    Synth::mix(b, scrape(s, 0.1, 1500.0f), 0.25f, 0.03);
    Synth::mix(b, clack(s, 1100.0f, 3.0f, 0.012), 0.9f, 0.18);
    Synth::mix(b, thud(s, 210.0f, 150.0f, 0.015), 0.35f, 0.18);
    Synth::mix(b, scrape(s, 0.08, 1700.0f), 0.2f, 0.22);
    Synth::mix(b, clack(s, 1600.0f, 4.0f, 0.01), 0.8f, 0.33);
    Synth::mix(b, metal(s, 2700.0f, 0.02), 0.18f, 0.33);
    Synth::lowPass(b, 8000.0f);
    return finish("lever_action", b, 0.6f);
}

AudioClipPtr pumpAction(Synth& s) {
    Buf b;
    Synth::mix(b, scrape(s, 0.08, 1200.0f), 0.35f);
    Synth::mix(b, clack(s, 800.0f, 2.5f, 0.015), 1.0f, 0.08);         // back
    Synth::mix(b, thud(s, 180.0f, 120.0f, 0.02), 0.45f, 0.08);
    Synth::mix(b, scrape(s, 0.07, 1500.0f), 0.3f, 0.14);
    Synth::mix(b, clack(s, 1100.0f, 3.0f, 0.012), 0.9f, 0.21);        // forward
    Synth::mix(b, metal(s, 2000.0f, 0.02), 0.2f, 0.21);
    Synth::lowPass(b, 7500.0f);
    return finish("pump_action", b, 0.65f);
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

Buf whoosh(Synth& s, double len, float f0, float f1) {
    Buf b = s.noise(len);
    Synth::bandPass(b, f0, f1, 1.2f, len * 0.5);
    Synth::swell(b, len * 0.45, len * 0.5);
    return b;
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

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = [] {
        std::vector<Recipe> t = {
            {"shot_revolver", shotRevolver},
            {"shot_rifle", shotRifle},
            {"shot_shotgun", shotShotgun},
            {"shot_heavy", shotHeavy},
            {"dry_fire", dryFire},
            {"reload_revolver", reloadRevolver},
            {"reload_clip", reloadClip},
            {"reload_shell", reloadShell},
            {"weapon_ready", weaponReady},
            {"weapon_holster", weaponHolster},
            {"bolt_action", boltAction},
            {"lever_action", leverAction},
            {"pump_action", pumpAction},
            {"hoof_gallop", hoofGallop},
            {"train_whistle", trainWhistle},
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
