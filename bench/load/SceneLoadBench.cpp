// What a gameplay load costs: reading the game's data once, then building
// the gameplay scene (missions, map, art, nav mesh) for every level of both
// campaigns in turn, several rounds, headless, in one process. Prints the
// median and worst build, and the resident memory after each round (what a
// load keeps of the levels before it).
//
//   bench_load [rounds=3]

#include "game/scenes/GameplayScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("REDMESA_DATA_DIR")) setenv("REDMESA_DATA_DIR", REDMESA_BENCH_DATA, 1);
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    auto t0 = Clock::now();
    std::string err;
    auto content = GameplayScene::load(err);
    if (!content) {
        std::fprintf(stderr, "bench_load: %s\n", err.c_str());
        return 1;
    }
    double readMs = msSince(t0);
    std::printf("cores: %u; game data read in %.1f ms\n", std::thread::hardware_concurrency(), readMs);

    rm::TestEngine t{3};
    rm::PhysicsWorld world;
    world.attach(t.engine());
    std::vector<double> builds;
    {
        rm::NavSystem nav{t.engine()};
        t->scenes().registerScene(GameplayScene::kBuildIndex, GameplayScene::kName,
                                  [&content](rm::SceneBuild& b) { GameplayScene::build(b, *content); });
        for (int r = 0; r < rounds; ++r) {
            for (int k = 0; k < 2; ++k) {
                const CampaignData& camp = k ? content->gangster : content->sheriff;
                for (int i = 0; i < int(camp.levels.size()); ++i) {
                    GameplayScene::choose(*content, k, i);
                    auto s = Clock::now();
                    // A load now runs every build step, the nav wait included.
                    t->scenes().loadSceneNow(GameplayScene::kName);
                    while (nav.building()) std::this_thread::sleep_for(std::chrono::microseconds(200));
                    builds.push_back(msSince(s));
                    t.step();
                }
            }
            std::printf("round %d: resident %ld KB after %zu loads\n", r + 1, residentKb(), builds.size());
        }
        t->scenes().unloadAll();
    }
    world.detach();
    std::vector<double> sorted = builds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("gameplay scene build: median %.1f ms, worst %.1f ms over %zu loads\n", sorted[sorted.size() / 2],
                sorted.back(), sorted.size());
    return 0;
}
