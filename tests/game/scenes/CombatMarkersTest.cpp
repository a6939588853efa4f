// The marks of a fight on the shipped HUD, in the first level: the
// crosshair while hip firing, the hit marker, where a hit came from, and
// the warning of an enemy that has spotted the player.

#include "ShippedWorld.h"
#include "game/player/CombatMarkers.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/WeaponHitHandler.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The player stands at the origin facing +z with +x to the right, so the result's y is ahead and
// its x is right. Height and distance drop out: a shooter at (0, 5, -10) gives plain (0, -1). The
// last case puts the shooter on the player's own spot, where there is no direction to normalise,
// and expects straight ahead.
TEST(CombatMarkers, RingDirectionPointsWhereTheShooterStands) {
    const rm::Vec3 at(0.0f), forward(0, 0, 1), right(1, 0, 0);
    const struct {
        rm::Vec3 from;
        rm::Vec2 expected;
    } cases[] = {{{0, 0, 10}, {0, 1}}, {{0, 5, -10}, {0, -1}}, {{7, 0, 0}, {1, 0}}, {{-3, 0, 0}, {-1, 0}}, {{0, 0, 0}, {0, 1}}};
    for (const auto& c : cases) {
        const rm::Vec2 d = CombatMarkers::ringDirection(at, forward, right, c.from);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.from.x << "," << c.from.z;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.from.x << "," << c.from.z;
    }
}

// The damage mark's bar faces the side the hit came from, to the nearest eighth.
TEST(CombatMarkers, TheDamageMarkFacesTheNearestSide) {
    // The sprite number counts eighths of a turn clockwise from straight ahead, so each sprite
    // covers 22.5 degrees to either side. (0.3, 1) is about 17 degrees off and stays on 0, while
    // (0.5, 1) is about 27 degrees off and moves to 1.
    const struct {
        rm::Vec2 direction;
        const char* sprite;
    } cases[] = {{{0, 1}, "hit_from_0"},     {{1, 1}, "hit_from_1"},     {{1, 0}, "hit_from_2"},
                 {{1, -1}, "hit_from_3"},    {{0, -1}, "hit_from_4"},    {{-1, -1}, "hit_from_5"},
                 {{-1, 0}, "hit_from_6"},    {{-1, 1}, "hit_from_7"},    {{0.3f, 1}, "hit_from_0"},
                 {{-0.3f, 1}, "hit_from_0"}, {{0.5f, 1}, "hit_from_1"},  {{-0.1f, -1}, "hit_from_4"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CombatMarkers::damageSprite(glm::normalize(c.direction)), c.sprite) << c.direction.x << "," << c.direction.y;
}

struct FirstLevel : ::testing::Test {
    ShippedWorld w;
    // The level is left with its start dialog still up, so a test has to tap Start before the
    // fight begins.
    FirstLevel() {
        w.startAtSplash();
        w.startLevel(0, 0);
        w.t.stepSeconds(0.2f);
    }
    // The condition is tested before each step and once more after the last, so one that comes
    // true on the final step still counts. It returns at once, without stepping, if the condition
    // already holds.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (float s = 0; s < seconds; s += w.t.dt()) {
            if (done()) return true;
            w.t.step();
        }
        return done();
    }
};

TEST_F(FirstLevel, TheCrosshairShowsForHipFireOnlyWhilePlaying) {
    EXPECT_FALSE(w.shown("HUD/Crosshair")) << "not over the start dialog";
    ASSERT_TRUE(w.tap("HUD/StartDialog/Start"));
    w.t.step();
    EXPECT_TRUE(w.shown("HUD/Crosshair"));
    auto* input = w.player()->gameObject().getComponent<rm::FpsInput>();
    input->zoomHold = true;
    // Aiming is given up to a second to take effect, so the test does not depend on how many
    // frames the change needs.
    ASSERT_TRUE(stepUntil([&] { return !w.shown("HUD/Crosshair"); }, 1.0f)) << "hidden while aiming down the sights";
    input->zoomHold = false;
    ASSERT_TRUE(stepUntil([&] { return w.shown("HUD/Crosshair"); }, 1.0f));
    ASSERT_TRUE(w.tap("HUD/PauseButton"));
    w.t.step();
    EXPECT_FALSE(w.shown("HUD/Crosshair")) << "not over the pause dialog";
}

TEST_F(FirstLevel, ALandedShotMarksAndAnEnemyWarnsThenItsHitsShowTheirSide) {
    ASSERT_TRUE(w.tap("HUD/StartDialog/Start"));
    // The gang spots a player standing in the street: a warning before the shots.
    ASSERT_TRUE(stepUntil([&] { return w.shown("HUD/SpottedMarker"); }, 5.0f));
    rm::EnemyAI* spotter = nullptr;
    for (rm::EnemyAI* e : w.t->findObjectsOfType<rm::EnemyAI>())
        if (e->announcements() > 0) spotter = e;
    ASSERT_TRUE(spotter);
    EXPECT_EQ(spotter->shotsFired(), 0) << "the warning comes before the first shot";
    // The gang stands ahead: the warning sits in the upper half of the ring.
    EXPECT_GT(w.at("HUD/SpottedMarker")->getComponent<rm::RectTransform>()->anchoredPosition.y, 0.0f);

    ASSERT_TRUE(stepUntil([&] { return w.player()->hitsTaken() > 0; }, 30.0f));
    // The wait ends as soon as the hit is counted, so one more frame lets the HUD show it.
    w.t.step();
    EXPECT_TRUE(w.shown("HUD/DamageMarker"));
    const rm::Vec2 at = w.at("HUD/DamageMarker")->getComponent<rm::RectTransform>()->anchoredPosition;
    EXPECT_GT(at.y, 0.0f) << "hits come from ahead";
    // The mark's own position serves as its direction from the ring's centre, so the sprite is
    // checked against where the mark sits, whichever enemy fired.
    EXPECT_EQ(w.at("HUD/DamageMarker")->getComponent<rm::Image>()->sprite, CombatMarkers::damageSprite(glm::normalize(at)))
        << "the bar faces the side it sits on";

    // One of the player's shots lands on an enemy.
    EXPECT_FALSE(w.shown("HUD/HitMarker"));
    auto* hits = w.player()->gameObject().getComponentInChildren<rm::WeaponHitHandler>(true);
    ASSERT_TRUE(hits);
    // The hit is built by hand and passed to the handler, so no aiming or bullet path can make the
    // check miss.
    rm::ShotHit hit;
    hit.object = &spotter->gameObject();
    for (auto* part : spotter->gameObject().getComponentsInChildren<rm::CharacterDamage>())
        if (part->gameObject().layer() == rm::WeaponHitHandler::kCharacterLayer) hit.object = &part->gameObject();
    // The hit must be on an object of the character layer. If none of the spotter's damage parts
    // is on it, the spotter itself is moved there.
    if (hit.object->layer() != rm::WeaponHitHandler::kCharacterLayer) hit.object->setLayer(rm::WeaponHitHandler::kCharacterLayer);
    hit.damage = 1.0f;
    hits->resolve(hit);
    w.t.step();
    EXPECT_TRUE(w.shown("HUD/HitMarker"));
    // The extra tenth of a second carries the clock past the marker's lifetime whatever the frame
    // rounding.
    w.t.stepSeconds(CombatMarkers::kHitMarkerSeconds + 0.1f);
    EXPECT_FALSE(w.shown("HUD/HitMarker")) << "gone in a moment";
}

} // namespace
