// What a level and the main menu sound like, rendered by OpenAL Soft into
// a wave file (its wave writer, chosen by a configuration file of our own)
// while the scene runs at the pace of a clock: never silent (the level's
// ambience under the fight, the menu's theme), never clipped, and in the
// level the player's footsteps and an outlaw's call are heard. Where no
// OpenAL Soft device opens these skip; the menu's theme is judged as well
// from what the sound card is given, which needs no device at all.
//
// Judged on the audio's own timeline: the writer mixes on its own thread
// and catches up after a stall, so the file has no holes; the game's side
// can only be late. Silence is looked for from the moment sound begins in
// the file (a slow scene build only delays that), and each sound is looked
// for where the device's own clock says it started.

#include "../../platform/engine/audio/RecordingAudioDevice.h"
#include "ShippedContent.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/audio/OpenAlAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/EnemyShouts.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mono mix of a wave file, as floats; empty when it cannot be read.
std::vector<float> readWave(const fs::path& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return out;
    uint16_t format = 0, channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        const char* id = &bytes[at];
        const size_t body = at + 8;
        if (std::memcmp(id, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            std::memcpy(&format, &bytes[body], 2);
            std::memcpy(&channels, &bytes[body + 2], 2);
            uint32_t r = 0;
            std::memcpy(&r, &bytes[body + 4], 4);
            rate = int(r);
            std::memcpy(&bits, &bytes[body + 14], 2);
            if (format == 0xFFFE && size >= 26) std::memcpy(&format, &bytes[body + 24], 2);  // extensible: the sub-format
        } else if (std::memcmp(id, "data", 4) == 0 && channels > 0) {
            // The writer may leave the size unset until it closes; read to the end.
            const size_t end = std::min(bytes.size(), size == 0 || size == 0xFFFFFFFFu ? bytes.size() : body + size);
            const size_t frame = size_t(channels) * bits / 8;
            for (size_t p = body; p + frame <= end; p += frame) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const char* s = &bytes[p + size_t(c) * bits / 8];
                    if (format == 3 && bits == 32) {
                        float v;
                        std::memcpy(&v, s, 4);
                        sum += v;
                    } else if (bits == 16) {
                        int16_t v;
                        std::memcpy(&v, s, 2);
                        sum += float(v) / 32768.0f;
                    } else if (bits == 8) {
                        sum += (float(uint8_t(*s)) - 128.0f) / 128.0f;
                    }
                }
                out.push_back(sum / float(channels));
            }
            break;
        }
        at = body + size + (size & 1u);
    }
    return out;
}

// OpenAL Soft with a note of every sound started and where on the device's
// own clock (its mixed samples, so the file's timeline) it began.
class ClockedDevice : public rm::AudioDevice {
public:
    struct Start {
        std::string clip;
        double at;  // seconds into the file
    };
    ClockedDevice(std::unique_ptr<rm::OpenAlAudioDevice> d, std::vector<Start>& starts)
        : m_d(std::move(d)), m_starts(starts) {}
    std::string name() const override { return m_d->name(); }
    Buffer createBuffer(const rm::AudioClip& clip) override {
        const Buffer b = m_d->createBuffer(clip);
        m_names[b] = clip.name();
        return b;
    }
    void destroyBuffer(Buffer b) override { m_d->destroyBuffer(b); }
    Voice startVoice(Buffer b, const rm::VoiceParams& p, double offset, bool loop) override {
        const Voice v = m_d->startVoice(b, p, offset, loop);
        if (v) m_starts.push_back({m_names[b], m_d->clock()});
        return v;
    }
    void updateVoice(Voice v, const rm::VoiceParams& p) override { m_d->updateVoice(v, p); }
    void pauseVoice(Voice v, bool paused) override { m_d->pauseVoice(v, paused); }
    void stopVoice(Voice v) override { m_d->stopVoice(v); }
    void releaseVoice(Voice v) override { m_d->releaseVoice(v); }
    void endFrame() override { m_d->endFrame(); }

private:
    std::unique_ptr<rm::OpenAlAudioDevice> m_d;
    std::vector<Start>& m_starts;
    std::map<Buffer, std::string> m_names;
};

class SoundOfTheWest : public ::testing::Test {
protected:
    // The wave writer hears in real time: an instrumented build cannot keep
    // its frames up with it, and a quarter second it falls behind reads as silence.
    void SetUp() override {
#ifdef REDMESA_INSTRUMENTED
        GTEST_SKIP() << "the sound is recorded in real time; sanitizer builds fall behind it";
#endif
    }
    SoundOfTheWest() {
        std::string tmpl = (fs::temp_directory_path() / "redmesa-sound-XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
    }
    ~SoundOfTheWest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs `build` into a live scene with OpenAL Soft writing what it hears
    // to a wave file, paced by the clock for `seconds`; `each` runs every frame.
    // `beforeEnd` runs while the engine still lives (systems the build made go first).
    std::vector<float> record(const std::string& name, const std::function<void(rm::TestEngine&)>& build, float seconds,
                              const std::function<void(rm::TestEngine&, float)>& each, int& rate,
                              const std::function<void()>& beforeEnd = {}) {
        const fs::path wav = dir / (name + ".wav"), conf = dir / (name + ".conf");
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n[wave]\nfile = "
                            << wav.string() << "\n";
        setenv("ALSOFT_CONF", conf.string().c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        // Every sound made before the writer runs, so no synthesis stalls the start.
        for (const std::string& n : rm::ClipLibrary::standard().names()) (void)rm::ClipLibrary::standard().get(n)->samples();
        starts.clear();
        {
            rm::TestEngine t(1);
            std::string error;
            auto device = rm::OpenAlAudioDevice::open("", &error);
            if (!device) {
                skipped = error;
                return {};
            }
            rm::AudioSystem audio(t.engine(), std::make_unique<ClockedDevice>(std::move(device), starts));
            build(t);
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame * t.dt() < seconds; ++frame) {
                t.step();
                each(t, float(frame) * t.dt());
                std::this_thread::sleep_until(start + std::chrono::duration<double>(double(frame + 1) * t.dt()));
            }
            t.engine().scenes().unloadAll();
            if (beforeEnd) beforeEnd();
        }
        // To listen to a run: REDMESA_KEEP_SOUND=folder.
        if (const char* keep = std::getenv("REDMESA_KEEP_SOUND")) {
            std::error_code ec;
            fs::copy_file(wav, fs::path(keep) / wav.filename(), fs::copy_options::overwrite_existing, ec);
        }
        return readWave(wav, rate);
    }

    static float rms(const std::vector<float>& x, size_t from, size_t to) {
        double e = 0.0;
        to = std::min(to, x.size());
        if (to <= from) return 0.0f;
        for (size_t i = from; i < to; ++i) e += double(x[i]) * x[i];
        return float(std::sqrt(e / double(to - from)));
    }
    // Where sound begins in the file: the first 10 ms above a whisper.
    static size_t onset(const std::vector<float>& x, int rate) {
        const size_t w = size_t(rate / 100);
        for (size_t at = 0; at + w <= x.size(); at += w)
            if (rms(x, at, at + w) > 0.002f) return at;
        return x.size();
    }
    // The loudness of each quarter second from the onset (plus `settle`
    // seconds for a bed to fade in) to the last quarter second (the shutdown).
    static std::vector<float> windows(const std::vector<float>& x, int rate, float settle) {
        std::vector<float> out;
        const size_t w = size_t(rate / 4);
        for (size_t at = onset(x, rate) + size_t(settle * float(rate)); at + 2 * w <= x.size(); at += w)
            out.push_back(rms(x, at, at + w));
        return out;
    }
    static float peak(const std::vector<float>& x) {
        float p = 0.0f;
        for (float v : x) p = std::max(p, std::fabs(v));
        return p;
    }
    // The loudness of every 20 ms in [from, to) seconds of the file.
    static std::vector<float> envelope(const std::vector<float>& x, int rate, double from, double to) {
        std::vector<float> out;
        const size_t w = size_t(rate / 50);
        for (size_t at = size_t(std::max(0.0, from) * rate); at + w <= x.size() && at < size_t(to * rate); at += w)
            out.push_back(rms(x, at, at + w));
        return out;
    }
    static float median(std::vector<float> v) {
        if (v.empty()) return 0.0f;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    // Heard: within `length` seconds of `at` (where the device's clock put
    // its start), some 20 ms stand well above the bed of the moment before
    // (or, with nothing before it in the file, the bed of the whole run).
    // A start the device could not place (a negative clock) is not heard.
    static bool heard(const std::vector<float>& x, int rate, double at, double length) {
        if (at < 0.0) return false;
        const double begins = double(onset(x, rate)) / rate;
        const auto before = at - 0.3 >= begins ? envelope(x, rate, at - 0.3, at - 0.04)
                                               : envelope(x, rate, begins, double(x.size()) / rate);
        const auto during = envelope(x, rate, at - 0.02, at + length);
        return !during.empty() && *std::max_element(during.begin(), during.end()) > 1.8f * median(before);
    }

    fs::path dir;
    std::string skipped;
    std::vector<ClockedDevice::Start> starts;
};

TEST_F(SoundOfTheWest, ALevelIsNeverSilentBetweenFightsAndNeverClipped) {
    rm::PhysicsWorld* world = nullptr;
    std::unique_ptr<rm::NavSystem> nav;
    std::unique_ptr<rm::PhysicsWorld> physics;
    int rate = 0;
    auto x = record(
        "level",
        [&](rm::TestEngine& t) {
            physics = std::make_unique<rm::PhysicsWorld>();
            world = physics.get();
            world->attach(t.engine());
            nav = std::make_unique<rm::NavSystem>(t.engine());
            ASSERT_TRUE(GameplayScene::choose(shippedContent(), 0, 0));
            t.loadScene(GameplayScene::kName, [](rm::SceneBuild& b) { GameplayScene::build(b, shippedContent()); },
                        GameplayScene::kBuildIndex);
            t.step();
            UIController::instence->OnCLickLevelStart();
        },
        5.5f,
        [](rm::TestEngine& t, float time) {
            rm::FpsPlayer* p = t->findObjectOfType<rm::FpsPlayer>();
            if (!p) return;
            // A run up the street, then a few of the player's own shots.
            auto* input = p->gameObject().getComponent<rm::FpsInput>();
            input->moveY = time > 0.2f && time < 2.0f ? 1.0f : 0.0f;
            input->sprintHold = true;
            auto* set = t->findObjectOfType<rm::WeaponSet>();
            if (!set || !set->currentWeapon() || std::fmod(time, 1.5f) > t.dt() * 0.5f || time < 2.5f) return;
            rm::Transform& v = p->viewObject()->transform();
            set->currentWeapon()->tryFire(v.position(), v.forward(), true, p->gameObject().getComponent<rm::WeaponHitHandler>());
        },
        rate, [&] {
            nav.reset();
            if (world) world->detach();
        });
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_GT(rate, 0);
    ASSERT_GT(x.size() - onset(x, rate), size_t(rate) * 5) << "the whole run is in the file";  // of 5.5 s
    EXPECT_LT(peak(x), 0.99f) << "clipped";
    for (float w : windows(x, rate, 0.05f)) EXPECT_GT(w, 0.003f) << "a quiet quarter second";

    // The footsteps and the call, each where the device started it; a step
    // in a gunshot's tail is not judged.
    auto nearShot = [&](double at) {
        for (const auto& s : starts)
            if (s.clip.rfind("shot_", 0) == 0 && at - s.at < 0.6 && at - s.at > -0.12) return true;
        return false;
    };
    int steps = 0, stepsHeard = 0, calls = 0, callsHeard = 0;
    for (const auto& s : starts) {
        if (std::getenv("REDMESA_KEEP_SOUND"))
            std::printf("%-16s at %.3f s: %s\n", s.clip.c_str(), s.at, heard(x, rate, s.at, 0.12) ? "heard" : "-");
        if (s.clip.rfind("footstep_", 0) == 0 && !nearShot(s.at)) {
            ++steps;
            stepsHeard += heard(x, rate, s.at, 0.12) ? 1 : 0;
        }
        if (s.clip.rfind("shout_", 0) == 0) {
            ++calls;
            callsHeard += heard(x, rate, s.at, 0.3) ? 1 : 0;
        }
    }
    EXPECT_GE(steps, 4) << "the run up the street";
    EXPECT_GE(stepsHeard * 10, steps * 7) << stepsHeard << " of " << steps << " footsteps heard";
    EXPECT_GE(calls, 1) << "the gang calls out as it spots the player";
    EXPECT_EQ(callsHeard, calls);
}

TEST_F(SoundOfTheWest, TheMainMenuPlaysItsTheme) {
    int rate = 0;
    auto x = record(
        "menu",
        [](rm::TestEngine& t) {
            PrefsManager::initFirstRun();
            t.loadScene("Main", [](rm::SceneBuild& b) { MainMenuScene::build(b, {}); }, 1);
        },
        3.0f, [](rm::TestEngine&, float) {}, rate);
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_GT(rate, 0);
    EXPECT_LT(peak(x), 0.99f);
    EXPECT_GT(peak(x), 0.05f) << "the theme is heard";
    ASSERT_GT(x.size() - onset(x, rate), size_t(rate) * 5 / 2) << "the whole run is in the file";
    for (float w : windows(x, rate, 0.05f)) EXPECT_GT(w, 0.002f) << "a quiet quarter second";
}

// What the recording above hears only where OpenAL Soft opens (and not
// under sanitizers): here on any machine, from what the main menu gives the
// sound card. Its theme plays on a loop, loud enough, and the sound it is
// given is never silent for a quarter second, the loop's seam included,
// and never clipped at the gain it plays at.
TEST(MenuTheme, TheMainMenuGivesTheCardItsThemeOnALoopNeverSilentNorClipped) {
    rm::test::RecordingAudioDevice::Journal j;
    j.copies = true;  // the card keeps the samples it is given
    rm::TestEngine t(1);
    {
        rm::AudioSystem audio(t.engine(), std::make_unique<rm::test::RecordingAudioDevice>(j));
        PrefsManager::initFirstRun();
        t.loadScene("Main", [](rm::SceneBuild& b) { MainMenuScene::build(b, {}); }, 1);
        t.stepSeconds(3.0f);
        const auto* theme = j.liveVoice("theme");
        ASSERT_TRUE(theme) << "one theme playing after three seconds of the menu";
        EXPECT_TRUE(theme->loop);
        EXPECT_LE(theme->startFrame, 2) << "from the menu's first frames";
        const float gain = theme->params.gain;
        EXPECT_GT(gain, 0.3f) << "the theme is heard";
        const auto& pcm = j.copied.at(theme->buffer);
        ASSERT_GT(pcm.size(), size_t(rm::AudioClip::kDefaultRate) * 4) << "a tune, not a jingle";
        float peak = 0.0f;
        for (int16_t v : pcm) peak = std::max(peak, std::fabs(float(v) / 32768.0f) * gain);
        EXPECT_LT(peak, 0.99f) << "clipped";
        EXPECT_GT(peak, 0.05f) << "the theme is heard";
        // Every quarter second round the loop, across its end into its start.
        const size_t w = size_t(rm::AudioClip::kDefaultRate / 4), n = pcm.size();
        for (size_t at = 0; at < n; at += w / 2) {
            double e = 0.0;
            for (size_t i = 0; i < w; ++i) {
                const double v = double(pcm[(at + i) % n]) / 32768.0 * gain;
                e += v * v;
            }
            EXPECT_GT(std::sqrt(e / double(w)), 0.002) << "a quiet quarter second " << double(at) / rm::AudioClip::kDefaultRate << " s in";
        }
        t.engine().scenes().unloadAll();
    }
}

}  // namespace
