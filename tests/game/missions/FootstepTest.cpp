/*
 * Checks how HeadController picks and plays footstep clips, calling playfootsound() repeatedly and
 * reading lastPlayed() after each step. The clips are ten silent samples, since only their
 * identity matters.
 */
#include "game/missions/HeadController.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

// One clip alone could only repeat itself, so nothing is played and lastPlayed() stays null. With
// two clips, barring a repeat leaves one choice per step.
TEST(FootstepTest, TwoClipsAlwaysAlternateAndFewerPlayNothing) {
    rm::TestEngine t;
    t.loadScene("s", [](rm::SceneBuild&) {});
    auto* h = t->createObject("Walker")->addComponent<HeadController>();
    auto a = rm::AudioClip::make("a", std::vector<float>(10, 0.0f));
    auto b = rm::AudioClip::make("b", std::vector<float>(10, 0.0f));
    h->footnormal = {a};
    h->playfootsound();
    EXPECT_EQ(h->lastPlayed(), nullptr);
    h->footnormal = {a, b};
    rm::AudioClipPtr prev;
    for (int i = 0; i < 6; ++i) {
        // Sent by name here, so the method must stay reachable under this exact string as well as
        // by a direct call.
        h->gameObject().sendMessage("playfootsound");
        ASSERT_NE(h->lastPlayed(), nullptr);
        EXPECT_NE(h->lastPlayed(), prev) << i;
        prev = h->lastPlayed();
    }
}

TEST(FootstepTest, TheSameClipIsNeverPlayedTwiceInARow) {
    rm::TestEngine t;
    t.loadScene("s", [](rm::SceneBuild&) {});
    auto* h = t->createObject("Walker")->addComponent<HeadController>();
    for (const char* n : {"a", "b", "c", "d"}) h->footnormal.push_back(rm::AudioClip::make(n, std::vector<float>(10, 0.0f)));
    rm::AudioClipPtr prev;
    for (int i = 0; i < 40; ++i) {
        h->playfootsound();
        // On the first pass prev is null, so this also proves that a clip was played at all.
        EXPECT_NE(h->lastPlayed(), prev);
        prev = h->lastPlayed();
    }
}

TEST(FootstepTest, ItsDiceAreItsOwnAndThePitchStaysWithinAFifth) {
    rm::TestEngine t;
    t.loadScene("s", [](rm::SceneBuild&) {});
    rm::GameObject* walker = t->createObject("Walker");
    auto* h = walker->addComponent<HeadController>();
    auto* source = walker->addComponent<rm::AudioSource>();
    h->footaudiosource = source;
    for (const char* n : {"a", "b", "c"}) h->footnormal.push_back(rm::AudioClip::make(n, std::vector<float>(10, 0.0f)));
    // A copy of the game's generator, taken before the steps. If a step drew even one number from
    // the shared one, the next values compared at the end would differ.
    const rm::Random before = t->random();
    for (int i = 0; i < 30; ++i) {
        h->playfootsound();
        EXPECT_EQ(source->clip(), h->lastPlayed());
        EXPECT_GE(source->pitch(), 0.8f);
        EXPECT_LE(source->pitch(), 1.2f);
    }
    rm::Random after = t->random();
    EXPECT_EQ(rm::Random(before).next(), after.next()) << "the game's stream is left alone";
}

}  // namespace
