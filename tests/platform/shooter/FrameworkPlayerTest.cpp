#include "ShooterFixture.h"

namespace {

TEST_F(ShooterTest, DeathStopsThePlayerBeforeTheHookAndAReviveBringsItAllBack) {
    makePlayer();
    t.step();
    bool inputOffInHook = false;
    int hookRuns = 0;
    rm::ShooterRules::of(t.engine()).playerDied.install([&](rm::FpsPlayer& p) {
        ++hookRuns;
        inputOffInHook = !p.gameObject().getComponent<rm::FpsInput>()->enabled();
    });
    input->fireHold = true;
    player->applyDamage(60);
    EXPECT_FALSE(player->isDead());
    player->applyDamage(60);
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(inputOffInHook);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(set->enabled());
    player->applyDamage(10);  // the dead take no more
    EXPECT_FLOAT_EQ(player->hitPoints(), -20.0f);
    EXPECT_EQ(hookRuns, 1);
    t.stepSeconds(1.0f);
    EXPECT_NEAR(player->viewObject()->transform().localPosition().y, 0.3f, 1e-4f);

    player->setHitPoints(80);
    EXPECT_FALSE(player->isDead());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(set->enabled());
    EXPECT_NEAR(player->viewObject()->transform().localPosition().y, 1.6f, 1e-4f);
}

TEST_F(ShooterTest, WhatWasOffBeforeDeathStaysOffAfterTheRevive) {
    makePlayer();
    t.step();
    look->setEnabled(false);
    player->applyDamage(200);
    player->setHitPoints(80);
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(input->enabled());
}

TEST_F(ShooterTest, AnInvulnerablePlayerTakesNoDamage) {
    makePlayer();
    player->invulnerable = true;
    player->applyDamage(500);
    EXPECT_FLOAT_EQ(player->hitPoints(), 100.0f);
    player->gameObject().sendMessage("Damage", 30.0f);
    EXPECT_FALSE(player->isDead());
}

TEST_F(ShooterTest, LookSensitivityFollowsTheStoredSetting) {
    store.setFloat("Sensitivity", 0.2f);
    makePlayer();
    t.step();
    EXPECT_FLOAT_EQ(look->sensitivity, 0.5f + 2.5f * 0.2f);
    input->lookX = 10.0f;
    t.step();
    EXPECT_NEAR(look->yaw(), 10.0f, 1e-3f);
    look->lookAllowed = false;
    t.step();
    EXPECT_NEAR(look->yaw(), 10.0f, 1e-3f);
    // Pointer mode takes the drag (in pixels, over 10) instead of the record.
    look->lookAllowed = true;
    look->pointerMode = true;
    look->setPointerData({40.0f, 0.0f});
    t.step();
    EXPECT_NEAR(look->yaw(), 10.0f + 4.0f, 1e-3f);
}

TEST_F(ShooterTest, TheRecordMovesThePlayerAndSprintRunsFaster) {
    makePlayer();
    t.step();
    input->moveY = 1.0f;
    t.stepSeconds(1.0f);
    float walked = player->transform().position().z;
    EXPECT_NEAR(walked, 3.0f, 0.1f);
    input->moveY = 2.0f;
    input->sprintHold = true;
    t.stepSeconds(1.0f);
    EXPECT_NEAR(player->transform().position().z - walked, 6.5f, 0.15f);
}

}  // namespace

#include "platform/engine/input/InputSystem.h"

namespace {

TEST_F(ShooterTest, TheRecordAlsoReadsTheNamedInputsWithoutClearingTheBridgesFields) {
    rm::InputSystem inputSystem;
    inputSystem.attach(t.engine());
    makePlayer(1);
    t.step();
    inputSystem.setScriptedButton("Fire1", true);
    inputSystem.setScriptedAxis("Vertical", 1.0f);
    t.step();
    EXPECT_TRUE(input->fire());
    EXPECT_FALSE(input->fireHold);  // the bridge's own field is untouched
    EXPECT_GT(input->move().y, 0.0f);
    inputSystem.setScriptedButton("Fire1", false);
    input->fireHold = true;  // a touch button held at the same time
    t.step();
    EXPECT_TRUE(input->fire());
    inputSystem.detach(t.engine());
}

TEST_F(ShooterTest, TheZoomOverlayShowsOnlyWhileAScopedGunIsAimed) {
    makePlayer(1);
    rm::GameObject* overlay = t->createObject("Zoom");
    overlay->setActive(false);
    set->zoomOverlay = overlay;
    t.step();
    input->zoomHold = true;
    t.stepFrames(2);
    EXPECT_TRUE(overlay->activeSelf());
    input->zoomHold = false;
    t.stepFrames(2);
    EXPECT_FALSE(overlay->activeSelf());
    set->switchWeapon(2);  // no scope
    t.stepSeconds(0.6f);
    input->zoomHold = true;
    t.stepFrames(2);
    EXPECT_TRUE(aim->zoomed());
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
