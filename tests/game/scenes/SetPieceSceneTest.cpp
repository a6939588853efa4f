// The set pieces as the shipped levels build them: the train running with
// the land sliding past, riders leaping aboard, the posse riding up at each
// further wave; the train at the station that leaves only once the player
// is on the flatcar; the horse on its route and its revive; the closing
// screen after a campaign's last level.

#include "ShippedContent.h"
#include "game/missions/CampaignChoice.h"
#include "game/missions/GameComplete.h"
#include "game/missions/Level.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionServices.h"
#include "game/missions/UIController.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/RiderJump.h"
#include "game/scenes/SceneryScroller.h"
#include "harness/TestEngine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The first level of a campaign with the given set piece (or the last level).
std::optional<int> levelWith(int campaign, const std::string& setPiece) {
    // Campaign 0 is the sheriff's and any other number the gangster's, the same split the tests
    // below make with k.
    const auto& levels = (campaign ? shippedContent().gangster : shippedContent().sheriff).levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].setPiece == setPiece) return int(i);
    // Without a match the result is empty, not the last level; the tests assert on it before they
    // use the number.
    return std::nullopt;
}

// Loads a shipped level with physics and navigation running, presses its start button, and gives
// the tests short ways to reach the level's objects and to finish its waves.
class SetPieceScene : public ::testing::Test {
protected:
    SetPieceScene() { world.attach(t.engine()); }
    ~SetPieceScene() override {
        // The scenes go first, while navigation and physics still exist for their components; only
        // then are those two taken away, and the engine itself goes last, as a member.
        t.engine().scenes().unloadAll();
        nav.reset();
        world.detach();
    }
    // Chooses the level before loading, because the builder is given only the content and no level
    // number. A failed assertion in here ends this helper but not the test that called it.
    void play(int campaign, int level) {
        ASSERT_TRUE(GameplayScene::choose(shippedContent(), campaign, level));
        t.loadScene(GameplayScene::kName, [](rm::SceneBuild& b) { GameplayScene::build(b, shippedContent()); },
                    GameplayScene::kBuildIndex);
        t.step();
        ASSERT_TRUE(LevelsController::instence && UIController::instence);
        UIController::instence->OnCLickLevelStart();
        t.step();
    }
    // Valid only between play() and the unloading of the scenes, as it goes through the
    // controller's static instance.
    rm::GameObject* levelObject() { return &LevelsController::instence->level()->gameObject(); }
    // The path is relative to the level's own object, not the scene's root. A miss is recorded as
    // a failure and null is returned, since an ASSERT cannot be used in a function that returns a
    // value.
    rm::GameObject* find(const std::string& path) {
        rm::GameObject* o = levelObject()->findChild(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    rm::FpsPlayer& player() { return *t->findObjectOfType<rm::FpsPlayer>(); }
    // Shoots every living enemy of the running wave, as the player would.
    void clearWave() {
        // The wave number is remembered so that the loop stops as soon as the controller moves on;
        // otherwise it would start shooting the next wave too.
        int wave = LevelsController::instence->levelsWave;
        for (int i = 0; i < 50 && LevelsController::instence->levelsWave == wave && !LevelsController::isLevelComplete; ++i) {
            // The list is fetched again on each step, so enemies added while the loop runs are hit
            // as well. Fifty steps is the limit, so a wave that never ends cannot hang the test.
            for (rm::CharacterDamage* c : levelObject()->getComponentsInChildren<rm::CharacterDamage>())
                if (!c->isFriendly && !c->isDead()) c->applyDamage(5000.0f, &player().gameObject());
            t.step();
        }
    }

    rm::TestEngine t{1};
    rm::PhysicsWorld world;
    // Declared after the engine it is built on, and optional so that the destructor can end it at
    // a chosen moment.
    std::optional<rm::NavSystem> nav{std::in_place, t.engine()};
};

// Follows one level in each campaign through two cleared waves, reading the posse's animator state
// at each stage: Behind, RideUp, Alongside, then RideUp again.
TEST_F(SetPieceScene, TheRunningTrainCarriesRidersAboardAndThePosseRidesUpEachWave) {
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        auto n = levelWith(k, "train");
        ASSERT_TRUE(n);
        play(k, *n);
        auto* scroller = find("TrainSet/Scenery")->getComponent<SceneryScroller>();
        auto* train = find("TrainSet/Train")->getComponent<rm::Animator>();
        auto* posse = find("Jeep")->getComponent<rm::Animator>();
        ASSERT_TRUE(scroller && train && posse);
        EXPECT_EQ(train->currentStateName(), "EnviromentMovement") << "the level start runs the land past";
        rm::GameObject* pole = find("TrainSet/Scenery/Pole0");
        const float x0 = pole->transform().position().x;
        t.stepSeconds(2.0f);
        // More than 20 units in two seconds means the land passes at over 10 units a second on
        // average.
        EXPECT_GT(scroller->travelled(), 20.0f);
        EXPECT_NE(pole->transform().position().x, x0);
        EXPECT_EQ(posse->currentStateName(), "Behind");

        clearWave();
        t.step();
        EXPECT_EQ(posse->currentStateName(), "RideUp") << "wave2 brings the posse up";
        std::vector<RiderJump*> riders = levelObject()->getComponentsInChildren<RiderJump>();
        ASSERT_FALSE(riders.empty());
        for (RiderJump* r : riders) {
            // Inactive riders are passed over, here and in the count further down; only those
            // taking part must be riding already.
            if (r->gameObject().activeInHierarchy()) {
                EXPECT_EQ(r->phase(), RiderJump::Phase::Riding);
            }
        }
        // Long enough for the riders to leap and for the posse to finish riding up; both are
        // checked after this one wait.
        t.stepSeconds(12.0f);
        int aboard = 0;
        for (RiderJump* r : riders) {
            if (!r->gameObject().activeInHierarchy() || r->phase() != RiderJump::Phase::Aboard) continue;
            ++aboard;
            // Being in the Aboard phase is not enough: the rider must also stand within 0.05 units
            // of its landing point.
            EXPECT_LT(glm::distance(r->transform().position(), r->boardAt), 0.05f);
        }
        EXPECT_GE(aboard, 3) << "the riders leapt onto the roofs";
        EXPECT_EQ(posse->currentStateName(), "Alongside");
        clearWave();
        t.step();
        EXPECT_EQ(posse->currentStateName(), "RideUp") << "and again at the next wave";
        // Unloaded inside the loop so that the second campaign starts without the first one's
        // level.
        t.engine().scenes().unloadAll();
    }
}

// Checks the same animator flag, distance and fall volumes twice, before and after the player is
// put on the deck, so that boarding is the only thing that can account for the change.
TEST_F(SetPieceScene, TheTrainAtTheStationLeavesOnlyWhenThePlayerBoards) {
    auto n = levelWith(0, "departingTrain");
    ASSERT_TRUE(n);
    play(0, *n);
    auto* scroller = find("TrainSet/Scenery")->getComponent<SceneryScroller>();
    auto* train = find("TrainSet/Train")->getComponent<rm::Animator>();
    ASSERT_TRUE(scroller && train);
    std::vector<rm::GameObject*> volumes;
    // Plain pointers are enough here, because the scene stays loaded until the test is over.
    for (auto& o : scroller->armOnDeparture) volumes.push_back(o.get());
    ASSERT_FALSE(volumes.empty());
    // Six seconds of waiting show that time alone does not send the train off.
    t.stepSeconds(6.0f);
    EXPECT_FALSE(train->getBool("Go"));
    EXPECT_EQ(scroller->travelled(), 0.0f);
    for (auto* v : volumes) EXPECT_FALSE(v->activeSelf()) << "the ground by the platform is safe while the train waits";

    // Onto the flatcar's deck.
    player().transform().setPosition({-29.5f, 1.25f, 0.0f});
    t.stepSeconds(0.5f);
    EXPECT_TRUE(train->getBool("Go"));
    EXPECT_EQ(train->currentStateName(), "Departing");
    // The departure is a state of its own, so the test waits for it to give way to the running
    // state before it looks at the volumes.
    t.stepSeconds(11.0f);
    EXPECT_EQ(train->currentStateName(), "EnviromentMovement");
    EXPECT_TRUE(scroller->departed());
    for (auto* v : volumes) EXPECT_TRUE(v->activeSelf()) << "now a step off the train is a fall";
    // The deck is at x = -29.5, so the station must have slid beyond x = -89.5, which is 60 units
    // behind the player.
    EXPECT_LT(find("TrainSet/Scenery/Station")->transform().position().x, -29.5f - 60.0f) << "the station is left behind";
    EXPECT_FALSE(LevelsController::isGameOver) << "a player on the deck rides along";
}

// Lets the horse run its whole route, then calls the revive rule and expects it at the first point
// and moving again. AnimState is 2 while it gallops and 0 once it has stopped.
TEST_F(SetPieceScene, TheHorseGallopsItsRouteAndARevivePutsItBackAtTheFirstPoint) {
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        auto n = levelWith(k, "horse");
        ASSERT_TRUE(n);
        const auto& route = (k ? shippedContent().gangster : shippedContent().sheriff).levels[size_t(*n)].horseRoute;
        play(k, *n);
        EXPECT_TRUE(LevelsController::instence->level()->TrainLevel) << "a revive must reset the horse";
        auto* horse = find("HorseSet/Horse")->getComponent<rm::NavMeshAgent>();
        auto* anim = find("HorseSet/Horse")->getComponent<rm::Animator>();
        ASSERT_TRUE(horse && anim);
        t.stepSeconds(6.0f);
        EXPECT_EQ(anim->getInteger("AnimState"), 2);
        float last = 1e9f;
        // Ends when the horse stops or after 3000 steps, so one that never arrives fails the check
        // below instead of hanging the test.
        for (int i = 0; i < 3000 && anim->getInteger("AnimState") != 0; ++i) t.step();
        last = glm::distance(horse->transform().position(), route.back());
        EXPECT_EQ(anim->getInteger("AnimState"), 0) << "stopped at the end of its route";
        EXPECT_LT(last, 2.5f);
        // Asserted first, so that a rule nobody installed is reported as such and not as a horse
        // in the wrong place.
        ASSERT_TRUE(MissionServices::of(t.engine()).reviveHorse.installed());
        MissionServices::of(t.engine()).reviveHorse();
        t.step();
        // The horse sets off again at once, so after one step it may already be a little way from
        // the point; 0.8 units leaves room for that.
        EXPECT_LT(glm::distance(horse->transform().position(), route.front()), 0.8f);
        EXPECT_EQ(anim->getInteger("AnimState"), 2);
        t.engine().scenes().unloadAll();
    }
}

// Looks first at the level data for the boss, then plays the last two levels of each campaign. The
// one before last is there to show that the closing banner stays hidden until the end.
TEST_F(SetPieceScene, TheLastLevelEndsWithTheBossAndTheClosingScreen) {
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto& levels = (k ? shippedContent().gangster : shippedContent().sheriff).levels;
        // The last level's last wave holds the boss: more hit points, cover of his own, men beside him.
        const WaveData& final = levels.back().waves.back();
        float bossHp = 0.0f, menHp = 0.0f;
        int men = 0, cover = 0;
        for (const ActorData& a : final.actors) {
            if (a.kind == ActorData::Kind::EnemyCover) ++cover;
            if (a.kind != ActorData::Kind::Enemy) continue;
            // rfind with position 0 matches only at the start of the name, so any enemy whose name
            // begins with "Boss" counts as the boss and not among his men.
            if (a.name.rfind("Boss", 0) == 0) bossHp = a.hitPoints;  // "Boss" alone is a hostage's name
            else ++men, menHp = std::max(menHp, a.hitPoints);
        }
        // If the toughest of his men has 100 hit points, the boss needs more than 200.
        EXPECT_GT(bossHp, 2.0f * menHp);
        EXPECT_GE(men, 2);
        EXPECT_GE(cover, 1);

        for (int n : {int(levels.size()) - 2, int(levels.size()) - 1}) {
            play(k, n);
            LevelsController::instence->levelsHeadshot = 10;  // the headshot goal is not what is tested here
            // Six waves at most; the loop stops early once the level is complete.
            for (int w = 0; w < 6 && !LevelsController::isLevelComplete; ++w) clearWave();
            ASSERT_TRUE(LevelsController::isLevelComplete);
            // The result dialog does not come up in the same step as the win, so time has to pass
            // before it is looked for.
            t.stepSeconds(2.0f);
            UIController* hud = UIController::instence;
            ASSERT_TRUE(hud->levelCompleteDialog->activeSelf());
            rm::GameObject* banner = hud->gameComplete.get();
            ASSERT_TRUE(banner);
            const bool last = n == int(levels.size()) - 1;
            EXPECT_EQ(banner->activeSelf(), last) << "level " << n + 1;
            if (last) {
                auto* gc = banner->getComponent<GameComplete>();
                ASSERT_TRUE(gc && gc->gameComplete.object);
                EXPECT_TRUE(gc->gameComplete.object->parent()->activeSelf());
                EXPECT_EQ(gc->gameComplete.object->getComponent<rm::Text>()->text,
                          " you killed the boss and successfully completed the Game");
                // After a campaign's last level there is nothing to go on to, so the button must
                // be hidden.
                EXPECT_FALSE(hud->NextLevel->activeSelf());
            }
            t.engine().scenes().unloadAll();
        }
    }
}

// Edges that only touch do not count: spans 0 to 10 and 10 to 20 are apart, because 10 < 10 is
// false.
bool overlap(const rm::UiRect& a, const rm::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}
// Shared edges are allowed here, so a rectangle lies inside itself and a band may reach right to
// the screen's border.
bool inside(const rm::UiRect& in, const rm::UiRect& out) {
    return in.min.x >= out.min.x && in.min.y >= out.min.y && in.max().x <= out.max().x && in.max().y <= out.max().y;
}

// The closing banner comes over the last result: its stars, figures and
// buttons stay in sight beside it on a wide, a square and a banner-cut screen.
TEST_F(SetPieceScene, TheClosingBannerLeavesTheLastResultsStarsInSight) {
    // Created before play() so that the UI system is already there when the scene is built.
    rm::UiSystem ui(t.engine());
    const auto& levels = shippedContent().sheriff.levels;
    play(0, int(levels.size()) - 1);
    LevelsController::instence->levelsHeadshot = 10;
    for (int w = 0; w < 6 && !LevelsController::isLevelComplete; ++w) clearWave();
    ASSERT_TRUE(LevelsController::isLevelComplete);
    t.stepSeconds(2.0f);
    UIController* hud = UIController::instence;
    rm::GameObject* shade = hud->gameComplete.get();
    ASSERT_TRUE(shade && shade->activeInHierarchy());
    rm::GameObject* result = hud->levelCompleteDialog.get();
    ASSERT_TRUE(result && result->activeInHierarchy());
    auto rectOf = [](rm::GameObject* o) { return o->getComponent<rm::RectTransform>()->screenRect(); };
    const struct {
        int w, h;
        // Handed to the UI system as the bottom inset; the last entry repeats the first size with
        // 90, so only the inset differs between them.
        float inset;
    } screens[] = {{1280, 720, 0.0f}, {1024, 768, 0.0f}, {2560, 1080, 0.0f}, {1280, 720, 90.0f}};
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " inset " << s.inset);
        ui.setScreenSize(s.w, s.h);
        ui.setBottomInset(s.inset);
        // The new size and inset need a step to reach the layout; rectangles read before it could
        // still belong to the previous screen.
        t.step();
        const rm::UiRect band = rectOf(shade);
        const rm::UiRect screen{{0.0f, 0.0f}, {float(s.w), float(s.h)}};
        EXPECT_TRUE(inside(band, screen));
        for (const char* part : {"Stars", "Cash", "Headshots", "UsedTime", "Replay", "Home"}) {
            rm::GameObject* o = result->findChild(part);
            ASSERT_TRUE(o) << part;
            EXPECT_FALSE(overlap(band, rectOf(o))) << part << " is under the banner";
        }
        // Both lines of the banner inside it, one above the other.
        const rm::UiRect heading = rectOf(shade->findChild("Banner/Heading"));
        const rm::UiRect message = rectOf(shade->findChild("Banner/Message"));
        EXPECT_TRUE(inside(heading, band));
        EXPECT_TRUE(inside(message, band));
        // Screen y grows upwards, so the larger value puts the heading above the message.
        EXPECT_GT(heading.center().y, message.center().y);
        EXPECT_FALSE(overlap(heading, message));
    }
}

}  // namespace
