#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/audio/SoundBank.h"
#include "platform/engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace rm;

namespace {

const ClipLibrary& lib() { return ClipLibrary::standard(); }

bool isAmbience(const std::string& name) { return name.rfind("ambience_", 0) == 0; }
bool isLoop(const std::string& name) { return name == "fuse" || name == "hoof_gallop" || isAmbience(name); }

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsAudibleUnclippedAndClean) {
    const std::string& name = GetParam();
    // One recipe at a time: ctest runs each case in a process of its own.
    AudioClipPtr c = SoundBank::make(name, ClipLibrary::kDefaultSeed);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->name(), name);
    EXPECT_EQ(c->sampleRate(), 44100);
    EXPECT_GT(c->length(), 0.03);
    EXPECT_LT(c->length(), isAmbience(name) || name == "theme" ? 16.0 : 4.0);

    double sum = 0.0;
    bool finite = true;
    for (float s : c->samples()) {
        finite = finite && std::isfinite(s);
        sum += s;
    }
    ASSERT_TRUE(finite);
    // Below full scale with headroom, and loud enough to be heard.
    EXPECT_LT(c->peak(), 0.95f);
    EXPECT_GT(c->peak(), 0.25f);
    EXPECT_GT(c->rms(), 0.01f);
    // No DC: it would thump when the sound starts and stops.
    EXPECT_LT(std::fabs(sum / double(c->sampleCount())), 0.01);
    if (isAmbience(name)) {
        // A bed under a level: no quarter second of it falls silent.
        const auto& x = c->samples();
        const size_t w = size_t(c->sampleRate() / 4);
        for (size_t at = 0; at + w <= x.size(); at += w) {
            double e = 0.0;
            for (size_t i = at; i < at + w; ++i) e += double(x[i]) * x[i];
            EXPECT_GT(std::sqrt(e / double(w)), 0.01) << "quiet at " << double(at) / c->sampleRate() << " s";
        }
        // The loop's seam: its end runs into its start without a step.
        EXPECT_LT(std::fabs(x.back() - x.front()), 0.1f);
    }
    if (!isLoop(name)) {
        // Starts and ends near zero: no click at either end.
        EXPECT_LT(std::fabs(c->samples().front()), 0.02f);
        EXPECT_LT(std::fabs(c->samples().back()), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, EveryClip, ::testing::ValuesIn(SoundBank::names()),
                         [](const auto& info) { return info.param; });

TEST(ClipLibrary, HoldsEverySoundTheGameAsksFor) {
    for (const char* name :
         {"shot_revolver", "shot_rifle", "shot_shotgun", "shot_heavy", "dry_fire", "reload_clip", "reload_shell",
          "reload_revolver", "weapon_ready", "weapon_holster", "bolt_action", "lever_action", "pump_action",
          "train_whistle", "explosion", "ui_tap", "ui_click", "hoof_gallop", "fuse", "swing_1", "throw", "pickup",
          "ambience_wind", "ambience_saloon", "ambience_train", "theme", "shot_rocket", "shot_crank",
          "break_open", "barrel_close", "shell_insert", "melee_swing", "melee_hit"})
        EXPECT_TRUE(lib().has(name)) << name;

    // Families the game draws from at random need at least two takes.
    const std::pair<const char*, size_t> families[] = {
        {"hurt", 4}, {"footstep", 4}, {"shell_drop", 3}, {"hoof", 3}, {"ricochet", 2}, {"blood_impact", 2}, {"swing", 2}, {"shout", 4}};
    for (auto [stem, n] : families) {
        auto takes = lib().variants(stem);
        ASSERT_EQ(takes.size(), n) << stem;
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(takes[i]->name(), std::string(stem) + "_" + std::to_string(i + 1));
    }
    EXPECT_TRUE(lib().variants("nothing").empty());
    EXPECT_EQ(lib().size(), SoundBank::names().size());
}

TEST(ClipLibrary, MissingNameIsNullAndLoggedOnce) {
    Log::resetOnce();
    LogCapture log;
    ClipLibrary l;
    EXPECT_EQ(l.get("no_such_sound"), nullptr);
    EXPECT_EQ(l.get("no_such_sound"), nullptr);
    EXPECT_EQ(log.count("no_such_sound"), 1);
}

TEST(ClipLibrary, SameSeedSameSamplesOtherSeedOtherTakes) {
    const ClipLibrary again = ClipLibrary::synthesise(ClipLibrary::kDefaultSeed);
    ASSERT_EQ(again.size(), lib().size());
    for (const std::string& name : lib().names()) {
        AudioClipPtr a = lib().get(name), b = again.get(name);
        ASSERT_TRUE(b) << name;
        EXPECT_NE(a->id(), b->id());
        EXPECT_EQ(a->samples(), b->samples()) << name;
    }
    // Noise-built sounds change with the seed, as takes should.
    for (const char* name : {"shot_revolver", "footstep_1", "explosion"}) {
        AudioClipPtr other = SoundBank::make(name, ClipLibrary::kDefaultSeed + 1);
        ASSERT_TRUE(other);
        EXPECT_NE(other->samples(), lib().get(name)->samples()) << name;
    }
    EXPECT_EQ(SoundBank::make("no_such_recipe", 1), nullptr);
}

TEST(ClipLibrary, AddReplacesByName) {
    ClipLibrary l;
    l.add(AudioClip::make("a", {0.1f}));
    l.add(AudioClip::make("a", {0.2f, 0.2f}));
    l.add(nullptr);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l.get("a")->sampleCount(), 2u);
}

TEST(AudioClip, WritesAPlayableWavFile) {
    auto clip = AudioClip::make("t", {0.0f, 0.5f, -0.5f, 1.5f});
    const std::string path = (std::filesystem::temp_directory_path() / "redmesa-clip-test.wav").string();
    ASSERT_TRUE(clip->writeWav(path));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 4u * 2u);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char h[52] = {};
    ASSERT_EQ(std::fread(h, 1, sizeof h, f), 44u + 8u);
    std::fclose(f);
    std::filesystem::remove(path);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h + 8), 8), "WAVEfmt ");
    EXPECT_EQ(h[24] | (h[25] << 8), 44100 & 0xffff);
    // Samples clamp at full scale rather than wrap.
    const int16_t last = int16_t(h[44 + 6] | (h[44 + 7] << 8));
    EXPECT_EQ(last, 32767);
    const int16_t neg = int16_t(h[44 + 4] | (h[44 + 5] << 8));
    EXPECT_EQ(neg, -16384);
}

} // namespace

namespace {

TEST(ClipLibrary, ASoundIsSynthesisedWhenFirstUsedAndOnlyThat) {
    const ClipLibrary l = ClipLibrary::synthesise(ClipLibrary::kDefaultSeed);
    for (const std::string& name : l.names()) EXPECT_FALSE(l.get(name)->synthesised()) << name;
    AudioClipPtr tap = l.get("ui_tap");
    uint64_t id = tap->id();
    EXPECT_EQ(tap->name(), "ui_tap");  // a name costs nothing
    EXPECT_FALSE(tap->synthesised());
    // The first read makes exactly what the recipe makes, under the same id.
    EXPECT_EQ(tap->samples(), SoundBank::make("ui_tap", ClipLibrary::kDefaultSeed)->samples());
    EXPECT_TRUE(tap->synthesised());
    EXPECT_EQ(tap->id(), id);
    size_t made = 0;
    for (const std::string& name : l.names()) made += l.get(name)->synthesised();
    EXPECT_EQ(made, 1u);
}

TEST(ClipLibrary, ADeferredClipIsMadeOnceWhoeverAsksFirst) {
    std::atomic<int> runs{0};
    AudioClipPtr c = AudioClip::deferred("beep", [&runs] {
        ++runs;
        return AudioClip::make("beep", std::vector<float>(4410, 0.5f), 22050);
    });
    std::vector<std::thread> readers;
    std::atomic<size_t> total{0};
    for (int i = 0; i < 4; ++i) readers.emplace_back([&] { total += c->sampleCount(); });
    for (auto& r : readers) r.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(total.load(), 4u * 4410u);
    EXPECT_EQ(c->sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(c->length(), 0.2);
    EXPECT_FLOAT_EQ(c->peak(), 0.5f);
    // A maker that makes nothing leaves a silent clip, not a crash.
    AudioClipPtr none = AudioClip::deferred("none", [] { return AudioClipPtr(); });
    EXPECT_EQ(none->sampleCount(), 0u);
    EXPECT_EQ(none->length(), 0.0);
}

TEST(ClipLibrary, AForgottenClipKeepsItsLengthAndIsMadeAgainTheSame) {
    const ClipLibrary l = ClipLibrary::synthesise(ClipLibrary::kDefaultSeed);
    AudioClipPtr tap = l.get("ui_tap");
    const std::vector<float> first = tap->samples();
    const double length = tap->length();
    ASSERT_FALSE(first.empty());
    tap->forget();
    EXPECT_FALSE(tap->holdsSamples());
    // Its length and rate do not bring the samples back...
    EXPECT_DOUBLE_EQ(tap->length(), length);
    EXPECT_EQ(tap->sampleRate(), AudioClip::kDefaultRate);
    EXPECT_FALSE(tap->holdsSamples());
    // ...reading them does, the same as before.
    EXPECT_EQ(tap->samples(), first);
    EXPECT_TRUE(tap->holdsSamples());
    // A clip made whole at once has nothing to make again and keeps its samples.
    AudioClipPtr whole = AudioClip::make("whole", std::vector<float>(10, 0.25f));
    whole->forget();
    EXPECT_TRUE(whole->holdsSamples());
    EXPECT_EQ(whole->sampleCount(), 10u);
}

}  // namespace
