// How the headless simulation grows with the number of fighters: the first
// sheriff level on the town map with N enemies added to
// its first wave, nobody dying (a fight that lasts), and the frames stepped
// at the game's fixed 0.02 s. The bot takes the player through the start
// dialog and then stands aside: what is measured is the enemies' fight
// against a player who holds still. Prints the cost of a frame
// at each N and its ratio to the first N, all from this one run.
//
//   bench_sim [frames=500] [N...]        (default N: 30 60 120 300)

#include "game/bot/AutoplayBot.h"
#include "game/scenes/GameplayScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Figure {
    int fighters = 0;
    double msPerFrame = 0.0;
    int shots = 0;  // by the enemies, while measured
};

void addFighters(GameplayScene::Content& c, int enemies) {
    WaveData& wave = c.sheriff.levels.at(0).waves.at(0);
    // Rows across Main Street in front of the player, all within sight of it.
    for (int i = 0; i < enemies; ++i) {
        ActorData a;
        a.kind = ActorData::Kind::Enemy;
        a.position = {-9.0f + float(i % 10) * 2.0f, 0.0f, 14.0f + float(i / 10) * 1.5f};
        a.yaw = 180.0f;
        a.hitPoints = 1e9f;
        wave.actors.push_back(a);
    }
    wave.levelsEnemy += enemies;
}

Figure run(const GameplayScene::Content& shipped, int enemies, int frames) {
    GameplayScene::Content content = shipped;
    addFighters(content, enemies);
    rm::TestEngine t{7};
    rm::PhysicsWorld world;
    world.attach(t.engine());
    rm::NavSystem nav{t.engine()};
    GameplayScene::choose(content, 0, 0);
    t.loadScene(GameplayScene::kName, [&content](rm::SceneBuild& b) { GameplayScene::build(b, content); },
                GameplayScene::kBuildIndex);
    // The nav mesh is built on a worker; wait for it before the clock starts.
    while (nav.building()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto* bot = t->createObject("Autoplay")->addComponent<AutoplayBot>();
    bot->print = [](const std::string&) {};
    // Through the start dialog and into the fight.
    for (int i = 0; i < 250; ++i) {
        t.step();
        if (auto* p = t->findObjectOfType<rm::FpsPlayer>()) p->invulnerable = true;
    }
    bot->setEnabled(false);
    auto start = std::chrono::steady_clock::now();
    t.stepFrames(frames);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Figure f;
    f.fighters = enemies;
    f.msPerFrame = ms / frames;
    for (rm::EnemyAI* ai : t->findObjectsOfType<rm::EnemyAI>()) f.shots += ai->shotsFired();
    t.engine().scenes().unloadAll();
    world.detach();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("REDMESA_DATA_DIR")) setenv("REDMESA_DATA_DIR", REDMESA_BENCH_DATA, 1);
    int frames = argc > 1 ? std::atoi(argv[1]) : 500;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {30, 60, 120, 300};
    std::string err;
    auto content = GameplayScene::load(err);
    if (!content) {
        std::fprintf(stderr, "bench_sim: %s\n", err.c_str());
        return 1;
    }
    std::printf("cores: %u, frames: %d at 0.02 s\n", std::thread::hardware_concurrency(), frames);
    std::printf("%8s %12s %10s %14s %8s\n", "enemies", "ms/frame", "x real", "ratio to first", "shots");
    double first = 0.0;
    for (int n : sizes) {
        Figure f = run(*content, n, frames);
        if (first == 0.0) first = f.msPerFrame;
        std::printf("%8d %12.3f %10.1f %14.2f %8d\n", f.fighters, f.msPerFrame, 20.0 / f.msPerFrame, f.msPerFrame / first,
                    f.shots);
        std::fflush(stdout);
    }
    return 0;
}
