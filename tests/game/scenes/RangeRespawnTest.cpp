/*
 * Steps a test engine past the respawn delay and counts how often the scene builder runs, so that
 * a reload shows up as a second build.
 */
#include "game/scenes/RangeRespawn.h"
#include "game/scenes/RangeScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

TEST(RangeRespawn, TheCorpseLiesThreeSecondsThenTheRangeOpensAgain) {
    rm::TestEngine t;
    int builds = 0;
    t->scenes().registerScene(RangeScene::kIndex, RangeScene::kName, [&](rm::SceneBuild& b) {
        ++builds;
        // Only the first build places the corpse, so finding none later proves the scene was
        // replaced.
        if (builds == 1) b.scene().createObject("DeadPlayer")->addComponent<RangeRespawn>();
    });
    t->scenes().loadSceneNow(RangeScene::kName);
    t.stepSeconds(2.9f);
    EXPECT_EQ(builds, 1);
    t.stepSeconds(0.2f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(t->find("DeadPlayer"), nullptr);  // a fresh range, without the corpse
}

} // namespace
