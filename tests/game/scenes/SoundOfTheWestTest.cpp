// What a level and the main menu sound like, rendered by OpenAL Soft into
// a wave file (its wave writer, chosen by a configuration file of our own)
// while the scene runs at the pace of a clock: never silent (the level's
// ambience under the fight, the menu's theme), never clipped.

#include "ShippedContent.h"
#include "game/missions/LevelsController.h"
#include "game/missions/UIController.h"
#include "game/progress/PrefsManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/OpenAlAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
        {
            rm::TestEngine t(1);
            std::string error;
            auto device = rm::OpenAlAudioDevice::open("", &error);
            if (!device) {
                skipped = error;
                return {};
            }
            rm::AudioSystem audio(t.engine(), std::move(device));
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
        return readWave(wav, rate);
    }

    // The loudness of each quarter second after `from` seconds.
    static std::vector<float> windows(const std::vector<float>& x, int rate, float from) {
        std::vector<float> out;
        const size_t w = size_t(rate / 4);
        for (size_t at = size_t(from * float(rate)); at + w <= x.size(); at += w) {
            double e = 0.0;
            for (size_t i = at; i < at + w; ++i) e += double(x[i]) * x[i];
            out.push_back(float(std::sqrt(e / double(w))));
        }
        return out;
    }
    static float peak(const std::vector<float>& x) {
        float p = 0.0f;
        for (float v : x) p = std::max(p, std::fabs(v));
        return p;
    }

    fs::path dir;
    std::string skipped;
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
        4.0f,
        [](rm::TestEngine& t, float time) {
            // A few shots of the player's own gun, then the lull.
            auto* set = t->findObjectOfType<rm::WeaponSet>();
            if (!set || !set->currentWeapon() || std::fmod(time, 1.5f) > t.dt() * 0.5f || time < 0.5f || time > 2.5f) return;
            rm::FpsPlayer* p = t->findObjectOfType<rm::FpsPlayer>();
            rm::Transform& v = p->viewObject()->transform();
            set->currentWeapon()->tryFire(v.position(), v.forward(), true, p->gameObject().getComponent<rm::WeaponHitHandler>());
        },
        rate, [&] {
            nav.reset();
            if (world) world->detach();
        });
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_GT(rate, 0);
    ASSERT_GT(x.size(), size_t(rate) * 3) << "the writer kept pace";
    EXPECT_LT(peak(x), 0.99f) << "clipped";
    for (float w : windows(x, rate, 0.3f)) EXPECT_GT(w, 0.003f) << "a quiet quarter second";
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
    ASSERT_GT(x.size(), size_t(rate) * 2);
    EXPECT_LT(peak(x), 0.99f);
    EXPECT_GT(peak(x), 0.05f) << "the theme is heard";
    for (float w : windows(x, rate, 0.3f)) EXPECT_GT(w, 0.002f) << "a quiet quarter second";
}

}  // namespace
