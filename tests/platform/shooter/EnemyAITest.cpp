#include "ShooterFixture.h"

namespace {

class EnemyAITest : public ShooterTest {};

TEST_F(EnemyAITest, AnEnemySeesThePlayerOnlyInItsConeAndRangeAndNeverWhileInvisible) {
    makePlayer();
    rm::GameObject* ahead = makeCharacter("Ahead", {0, 0, 10});
    rm::GameObject* behind = makeCharacter("Behind", {0, 0, -10});
    behind->transform().setRotation(rm::quatFromEuler({0.0f, 180.0f, 0.0f}));  // facing away, -Z
    rm::GameObject* far = makeCharacter("Far", {0, 0, 60});
    t.step();
    rm::GameObject& p = player->gameObject();
    EXPECT_TRUE(ahead->getComponent<rm::EnemyAI>()->canSee(p));
    EXPECT_FALSE(behind->getComponent<rm::EnemyAI>()->canSee(p));
    EXPECT_FALSE(far->getComponent<rm::EnemyAI>()->canSee(p));
    player->invisible = true;
    EXPECT_FALSE(ahead->getComponent<rm::EnemyAI>()->canSee(p));
}

TEST_F(EnemyAITest, ItTurnsReactsThenShootsInBursts) {
    makePlayer();
    rm::GameObject* e = makeCharacter("E", {6, 0, 6});
    auto* ai = e->getComponent<rm::EnemyAI>();
    ai->viewAngle = 360.0f;
    ai->accuracy = 1.0f;
    ai->accuracyFalloff = 1e6f;
    t.stepSeconds(0.4f);
    EXPECT_EQ(ai->shotsFired(), 0);  // still reacting
    EXPECT_EQ(ai->state(), rm::EnemyAI::State::Alert);
    // It has turned to face the player.
    rm::Vec3 f = e->transform().forward();
    EXPECT_LT(glm::dot(f, glm::normalize(rm::Vec3(-1, 0, -1))), 1.01f);
    EXPECT_GT(glm::dot(f, glm::normalize(rm::Vec3(-1, 0, -1))), 0.98f);
    t.stepSeconds(0.5f);
    EXPECT_EQ(ai->shotsFired(), 3);  // one burst
    t.stepSeconds(1.0f);
    EXPECT_EQ(ai->shotsFired(), 3);  // the pause between bursts
    t.stepSeconds(1.0f);
    EXPECT_EQ(ai->shotsFired(), 6);
    EXPECT_FLOAT_EQ(player->hitPoints(), 100.0f - 6 * ai->damage);
}

TEST_F(EnemyAITest, AccuracyFallsWithDistanceAndTheTargetsSpeed) {
    makePlayer();
    auto* ai = makeCharacter("E", {0, 0, 10})->getComponent<rm::EnemyAI>();
    EXPECT_GT(ai->hitChance(5, 0), ai->hitChance(30, 0));
    EXPECT_GT(ai->hitChance(30, 0), ai->hitChance(80, 0));
    EXPECT_GT(ai->hitChance(10, 0), ai->hitChance(10, 3));
    EXPECT_GT(ai->hitChance(10, 3), ai->hitChance(10, 7));
    EXPECT_FLOAT_EQ(ai->hitChance(10, 7), ai->hitChance(10, 100));  // full run is the floor
}

TEST_F(EnemyAITest, LosingSightStopsTheFiringAndItGoesBackToItsPost) {
    makePlayer();
    rm::GameObject* e = makeCharacter("E", {0, 0, 8});
    auto* ai = e->getComponent<rm::EnemyAI>();
    t.stepSeconds(1.0f);
    int fired = ai->shotsFired();
    EXPECT_GT(fired, 0);
    player->invisible = true;
    t.stepSeconds(2.0f);
    EXPECT_EQ(ai->shotsFired(), fired);
    EXPECT_TRUE(ai->engaged());
    t.stepSeconds(1.5f);
    EXPECT_FALSE(ai->engaged());
    EXPECT_EQ(ai->state(), rm::EnemyAI::State::Idle);
}

TEST_F(EnemyAITest, FriendliesFightEnemiesAndLeaveThePlayerAlone) {
    makePlayer();
    rm::GameObject* friendOne = makeCharacter("Friend", {0, 0, 5}, true);
    rm::GameObject* enemy = makeCharacter("Enemy", {0, 0, 20});
    enemy->getComponent<rm::EnemyAI>()->setEnabled(false);
    auto* ai = friendOne->getComponent<rm::EnemyAI>();
    friendOne->transform().setRotation(rm::quatFromEuler({0.0f, 0.0f, 0.0f}));  // facing the enemy
    ai->accuracy = 1.0f;
    ai->accuracyFalloff = 1e6f;
    ai->damage = 25.0f;
    t.stepSeconds(4.0f);
    EXPECT_TRUE(enemy->getComponent<rm::CharacterDamage>()->isDead());
    EXPECT_FLOAT_EQ(player->hitPoints(), 100.0f);
}

TEST_F(EnemyAITest, AHitMakesItTurnToTheShooterAndDeathStopsIt) {
    makePlayer();
    rm::GameObject* e = makeCharacter("E", {0, 0, 10});
    e->transform().setRotation(rm::quatFromEuler({0.0f, 0.0f, 0.0f}));  // back to the player
    auto* ai = e->getComponent<rm::EnemyAI>();
    t.step();
    EXPECT_FALSE(ai->canSee(player->gameObject()));
    e->getComponent<rm::CharacterDamage>()->applyDamage(10, &player->gameObject());
    EXPECT_TRUE(ai->engaged());
    t.stepSeconds(1.5f);
    EXPECT_GT(ai->shotsFired(), 0);
    int before = ai->shotsFired();
    e->getComponent<rm::CharacterDamage>()->applyDamage(500, &player->gameObject());
    EXPECT_EQ(ai->state(), rm::EnemyAI::State::Dead);
    t.stepSeconds(2.0f);
    EXPECT_EQ(ai->shotsFired(), before);
    // It fell over.
    EXPECT_LT(std::abs(e->transform().up().y), 0.1f);
}

TEST_F(EnemyAITest, AMobileEnemyClosesInAndAHurtOneRunsForCover) {
    makePlayer();
    rm::GameObject* e = makeCharacter("E", {0, 0, 30});
    auto* ai = e->getComponent<rm::EnemyAI>();
    ai->mobile = true;
    ai->accuracy = 0.0f;
    t.stepSeconds(6.0f);
    EXPECT_LT(e->transform().position().z, 14.0f);
    rm::GameObject* cover = t->createObject("Rock");
    cover->setTag("EnemyCover");
    cover->transform().setPosition({6, 0, 12});
    e->getComponent<rm::CharacterDamage>()->applyDamage(60, &player->gameObject());
    t.stepSeconds(4.0f);
    EXPECT_LT(glm::length(e->transform().position() - rm::Vec3(6, 0, 12)), 0.5f);
}

}  // namespace
