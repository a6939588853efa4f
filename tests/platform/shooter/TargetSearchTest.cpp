// Brains find their targets through the registry of characters and cast
// their sight rays nearest first: both must give exactly what a walk of
// the whole scene with a ray to every target would.

#include "ShooterFixture.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/CharacterRegistry.h"

#include <algorithm>
#include <vector>

namespace {

// Adds nothing to ShooterTest; the separate name only groups these tests in the run's report.
class TargetSearchTest : public ShooterTest {};

// Names come out in the order eachCharacter hands them over and are not sorted, so a comparison
// checks the order as well as the membership.
std::vector<std::string> listedNames(const rm::Engine& e) {
    std::vector<std::string> out;
    rm::CharacterRegistry::eachCharacter(e, [&](rm::CharacterDamage* c) { out.push_back(c->gameObject().name()); });
    return out;
}

// The reference for listedNames: the same names as a search of the scene finds them, again
// unsorted, so that both lists can be compared entry by entry.
std::vector<std::string> walkedNames(rm::Engine& e) {
    std::vector<std::string> out;
    for (rm::CharacterDamage* c : e.findObjectsOfType<rm::CharacterDamage>()) out.push_back(c->gameObject().name());
    return out;
}

TEST_F(TargetSearchTest, CharactersJoinAndLeaveTheRegistryWithTheirObjects) {
    // Made A, B, C but woken C, B, A: the registry still hands them over in
    // the order a scene walk finds them.
    std::vector<rm::GameObject*> made;
    for (const char* n : {"A", "B", "C"}) {
        rm::GameObject* o = t->createObject(n);
        // Switched off before the component goes on, so no handler wakes here and the registry
        // stays empty until the loop below turns the objects on.
        o->setActive(false);
        o->addComponent<rm::CharacterDamage>();
        made.push_back(o);
    }
    EXPECT_TRUE(listedNames(t.engine()).empty());
    // Woken from last to first. A registry that simply appended whoever woke would now list C, B,
    // A, which the next check rejects.
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->setActive(true);
    EXPECT_EQ(listedNames(t.engine()), (std::vector<std::string>{"A", "B", "C"}));

    // One change and the names expected after it. The steps build on each other: each starts from
    // what the one before left, so they can't be reordered or dropped without new lists.
    struct Step {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> listed;
    };
    rm::GameObject* a = made[0];
    rm::GameObject* b = made[1];
    rm::GameObject* c = made[2];
    std::vector<Step> steps = {
        {"B goes inactive", [&] { b->setActive(false); }, {"A", "C"}},
        {"B comes back", [&] { b->setActive(true); }, {"A", "B", "C"}},
        {"A's handler is disabled", [&] { a->getComponent<rm::CharacterDamage>()->setEnabled(false); }, {"B", "C"}},
        {"A's handler is enabled", [&] { a->getComponent<rm::CharacterDamage>()->setEnabled(true); }, {"A", "B", "C"}},
        {"C is destroyed (still in the frame)", [&] { t->destroy(c); }, {"A", "B"}},
        {"a newcomer under A", [&] { t->createObject("D", a)->addComponent<rm::CharacterDamage>(); }, {"A", "B", "D"}},
    };
    // Each step is checked twice, against the written list and against a live walk, with no frame
    // run in between, so a change has to show at once. D is a child of A and still comes after B:
    // the order isn't depth first through the hierarchy.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply();
        EXPECT_EQ(listedNames(t.engine()), s.listed);
        EXPECT_EQ(listedNames(t.engine()), walkedNames(t.engine()));
    }
    // Freed at the end of the frame: the entry goes with the object.
    t.step();
    // Counts the stored entries, because eachCharacter already passed over C before it was freed
    // and would not show an entry left behind. A, B and D make 3.
    EXPECT_EQ(rm::CharacterRegistry::characters(t.engine()).size(), 3u);
    t->destroy(a);  // and its child D with it
    t.step();
    // Three entries less A and its child D leave one, B.
    EXPECT_EQ(rm::CharacterRegistry::characters(t.engine()).size(), 1u);
    EXPECT_EQ(listedNames(t.engine()), (std::vector<std::string>{"B"}));
}

TEST_F(TargetSearchTest, PlayersAreKeptApartAndEachEngineHasItsOwn) {
    makePlayer();
    makeCharacter("E", {0, 0, 10});
    std::vector<rm::FpsPlayer*> players;
    // The callback appends, so comparing with a list of exactly one player also rules out a second
    // call for the same player.
    rm::CharacterRegistry::eachPlayer(t.engine(), [&](rm::FpsPlayer* p) { players.push_back(p); });
    EXPECT_EQ(players, std::vector<rm::FpsPlayer*>{player});
    {
        // A second engine beside the first, in a block of its own so that it is gone before the
        // test goes on with t.
        rm::TestEngine other(7);
        other.loadScene("other", [](rm::SceneBuild&) {});
        other->createObject("F")->addComponent<rm::CharacterDamage>();
        // With both engines alive, each list shows only its own character: the lookup goes by the
        // engine passed in and isn't shared between them.
        EXPECT_EQ(listedNames(other.engine()), std::vector<std::string>{"F"});
        EXPECT_EQ(listedNames(t.engine()), std::vector<std::string>{"E"});
        other.engine().scenes().unloadAll();
        other.step();
        EXPECT_TRUE(rm::CharacterRegistry::characters(other.engine()).empty());
    }
    // Puts t's engine back as the current one after the other was built and torn down.
    t.engine().makeCurrent();
    EXPECT_EQ(listedNames(t.engine()), std::vector<std::string>{"E"});
    player->gameObject().setActive(false);
    // The callback only appends, so the player found earlier has to be cleared out before asking
    // again.
    players.clear();
    rm::CharacterRegistry::eachPlayer(t.engine(), [&](rm::FpsPlayer* p) { players.push_back(p); });
    EXPECT_TRUE(players.empty());
}

TEST_F(TargetSearchTest, TheAimPointFollowsTheHeadAsItMovesComesAndGoes) {
    rm::GameObject* e = makeCharacter("E", {0, 0, 10});
    auto* damage = e->getComponent<rm::CharacterDamage>();
    rm::GameObject* head = e->findChild("Head");
    // The head sits 1.65 above the character's origin, so E at (0, 0, 10) is aimed at in (0, 1.65,
    // 10).
    EXPECT_NEAR(glm::length(damage->aimPoint() - rm::Vec3(0, 1.65f, 10)), 0.0f, 1e-4f);
    // No frame runs between this move and the check: the aim point has to come from where the head
    // is now, not from a position kept since the last frame.
    e->transform().setPosition({4, 0, 10});
    EXPECT_NEAR(glm::length(damage->aimPoint() - rm::Vec3(4, 1.65f, 10)), 0.0f, 1e-4f);
    head->setActive(false);
    EXPECT_NEAR(glm::length(damage->aimPoint() - rm::Vec3(4, 1.3f, 10)), 0.0f, 1e-4f);  // chest height
    head->setActive(true);
    EXPECT_NEAR(glm::length(damage->aimPoint() - rm::Vec3(4, 1.65f, 10)), 0.0f, 1e-4f);
    // Destroying takes effect at the end of the frame, hence the step. After it the aim point
    // falls back to 1.3 above the origin, as it did for the inactive head.
    t->destroy(head);
    t.step();
    EXPECT_NEAR(glm::length(damage->aimPoint() - rm::Vec3(4, 1.3f, 10)), 0.0f, 1e-4f);
    rm::GameObject* hat = t->createObject("Hat", e);
    hat->transform().setLocalPosition({0, 1.9f, 0});
    // The isHead flag makes this part the head, not its object's name. It arrives after the aim
    // point was already asked for without a head, so that earlier answer must not stick.
    hat->addComponent<rm::BodyPartDamage>()->isHead = true;
    EXPECT_NEAR(glm::length(damage->aimPoint() - rm::Vec3(4, 1.9f, 10)), 0.0f, 1e-4f);
}

// Every brain's choice, frame after frame, against a full scan: every
// target on the other side, a ray to each, the nearest that sees.
TEST_F(TargetSearchTest, OverManyFramesEveryBrainPicksWhatAFullScanWould) {
    rm::PhysicsWorld world(t.engine());
    makePlayer();
    // A fixed seed gives the same field and the same player path on each run, so a failure can be
    // repeated.
    rm::Random rng(5);
    std::vector<rm::GameObject*> fighters;
    for (int i = 0; i < 24; ++i) {
        // Indices 0, 3, 6 up to 21 are friendly: 8 friends against 16 enemies.
        bool friendly = i % 3 == 0;
        rm::Vec3 at(rng.range(-20.0f, 20.0f), 0.0f, rng.range(4.0f, 40.0f));
        rm::GameObject* o = makeCharacter((friendly ? "F" : "E") + std::to_string(i), at, friendly);
        // Upright capsules: a brain turning on the spot blocks the same rays.
        auto* body = o->addComponent<rm::CapsuleCollider>();
        // Height 1.8 around a centre at 0.9 puts the capsule's foot at the character's origin.
        body->setRadius(0.3f);
        body->setHeight(1.8f);
        body->setCenter({0.0f, 0.9f, 0.0f});
        o->transform().setRotation(rm::quatFromEuler({0.0f, rng.range(0.0f, 360.0f), 0.0f}));
        auto* ai = o->getComponent<rm::EnemyAI>();
        ai->accuracy = 0.0f;  // nobody dies: the same field every frame
        fighters.push_back(o);
    }
    // Walls that slide across the field between frames.
    std::vector<rm::GameObject*> walls;
    for (int i = 0; i < 4; ++i) {
        rm::GameObject* w = t->createObject("Wall" + std::to_string(i));
        w->addComponent<rm::BoxCollider>()->setSize({6.0f, 4.0f, 0.5f});
        walls.push_back(w);
    }
    // The slow reference answer for one fighter. It asks canSee for each candidate with no early
    // way out, then keeps the nearest, measured from the fighter's eye to the point aimed at.
    auto fullScan = [&](rm::GameObject* self) -> rm::GameObject* {
        auto* ai = self->getComponent<rm::EnemyAI>();
        bool friendly = self->getComponent<rm::CharacterDamage>()->isFriendly;
        rm::Vec3 eye = self->transform().position() + rm::Vec3(0.0f, ai->eyeHeight, 0.0f);
        rm::GameObject* best = nullptr;
        float bestDist = 1e30f;
        auto consider = [&](rm::GameObject* o, rm::Vec3 point) {
            if (!ai->canSee(*o)) return;
            float d = glm::length(point - eye);
            // Strictly less, so on equal distances the first one considered stays: the player
            // first, then the fighters in the order they were made.
            if (d < bestDist) {
                bestDist = d;
                best = o;
            }
        };
        // The player counts as a target for the unfriendly side only, and is measured to the eye
        // position instead of an aim point.
        if (!friendly) consider(&player->gameObject(), player->eyePosition());
        for (rm::GameObject* o : fighters) {
            auto* c = o->getComponent<rm::CharacterDamage>();
            if (o == self || c->isFriendly == friendly) continue;
            consider(o, c->aimPoint());
        }
        return best;
    };
    int compared = 0, seen = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Each wall moves 3 units a frame along x and wraps after 36. In frame 0 they stand at x =
        // -18, -7, 4 and 15; in frame 1 the last wraps round to -18, since (3 + 33) % 36 is 0.
        for (size_t i = 0; i < walls.size(); ++i)
            walls[i]->transform().setPosition({-18.0f + float((frame * 3 + int(i) * 11) % 36), 1.0f, 8.0f + 8.0f * float(i)});
        player->transform().setPosition({rng.range(-5.0f, 5.0f), 0.0f, 0.0f});
        t.step();  // the moved walls reach the physics world
        std::vector<rm::GameObject*> want;
        // All expected targets are worked out before the next step, and nothing is placed anew in
        // between, so the brains choose from the field this scan saw.
        for (rm::GameObject* o : fighters) want.push_back(fullScan(o));
        t.step();
        for (size_t i = 0; i < fighters.size(); ++i) {
            SCOPED_TRACE(fighters[i]->name() + " in frame " + std::to_string(frame));
            EXPECT_EQ(fighters[i]->getComponent<rm::EnemyAI>()->target(), want[i]);
            ++compared;
            seen += want[i] != nullptr;
        }
    }
    // The field is worth the comparison: most choices see someone, some see nobody.
    EXPECT_GT(seen, compared / 2);
    EXPECT_LT(seen, compared);
}

}  // namespace
