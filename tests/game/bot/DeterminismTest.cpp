// A seeded headless level is repeatable to the bit: the bot plays the first
// level of each campaign through the real app and the result line and where
// every character ended up are pinned. A refactor or a speed-up must leave
// both alone; a change to content or tuning moves the pin on purpose, in the
// same commit.

#include "game/bot/AutoplaySettings.h"
#include "game/bot/AutoplaySystem.h"
#include "game/scenes/GameplayScene.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string line;
    std::string positions;  // where each character stands and faces, and its hit points; sorted, in thousandths
    uint64_t hash = 0;
};

// FNV-1a over the text, so a pin is one number a failure can print.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

Outcome play(const std::string& campaign, uint64_t seed) {
    rm::resetStatics();
    fs::path dir = fs::temp_directory_path() / fmt::format("redmesa-determinism-{}-{}", ::getpid(), campaign);
    fs::remove_all(dir);
    rm::AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.userDir = dir.string();
    o.frames = 60000;
    Outcome out;
    {
        rm::Application app(o);
        AutoplaySystem::install(app);
        EXPECT_TRUE(registerGameplayScene(app));
        AutoplaySettings::enabled = true;
        AutoplaySettings::exit = AutoplaySettings::Exit::Quit;
        app.addStartup([campaign](rm::Application& a) {
            std::string err;
            EXPECT_TRUE(GameplayScene::launch(a, GameplayScene::campaignIndex(campaign), 0, err)) << err;
        });
        testing::internal::CaptureStdout();
        EXPECT_EQ(app.run(), 0);
        out.line = testing::internal::GetCapturedStdout();

        std::vector<std::string> rows;
        auto mm = [](float v) { return std::lround(v * 1000); };
        auto add = [&rows, &mm](const rm::GameObject& g, float hitPoints) {
            rm::Vec3 p = g.transform().position(), f = g.transform().forward();
            rows.push_back(fmt::format("{} at {} {} {} facing {} {} {} hp {}", g.name(), mm(p.x), mm(p.y), mm(p.z),
                                       mm(f.x), mm(f.y), mm(f.z), mm(hitPoints)));
        };
        for (auto* c : app.engine().findObjectsOfType<rm::CharacterDamage>()) add(c->gameObject(), c->hitPoints);
        for (auto* p : app.engine().findObjectsOfType<rm::FpsPlayer>()) add(p->gameObject(), p->hitPoints());
        std::sort(rows.begin(), rows.end());
        for (auto& r : rows) out.positions += r + "\n";
    }
    out.hash = fnv1a(out.line + out.positions);
    rm::resetStatics();
    fs::remove_all(dir);
    return out;
}

struct Pin {
    const char* campaign;
    const char* line;
    uint64_t hash;
};

TEST(Determinism, ASeededLevelEndsTheSameWayEveryRun) {
    const Pin pins[] = {
        {"sheriff", "autoplay: won cause=cleared campaign=sheriff level=1 time=94s stars=3 headshots=64 cash=+6700 total=7200\n",
         11112223223836139537ull},
        {"gangster", "autoplay: won cause=cleared campaign=gangster level=1 time=126s stars=2 headshots=95 cash=+9800 total=10300\n",
         14117135766107850038ull},
    };
    for (const Pin& pin : pins) {
        SCOPED_TRACE(pin.campaign);
        Outcome a = play(pin.campaign, 1);
        Outcome b = play(pin.campaign, 1);
        EXPECT_EQ(a.line, b.line);
        EXPECT_EQ(a.positions, b.positions);
        EXPECT_FALSE(a.positions.empty());
        EXPECT_EQ(a.line, pin.line) << a.line;
        EXPECT_EQ(a.hash, pin.hash) << a.line << a.positions;
    }
}

}  // namespace
