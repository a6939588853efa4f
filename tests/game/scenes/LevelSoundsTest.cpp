// What the first shipped level gives the sound card, headless: the
// player's and the gang's footsteps placed at their feet, an outlaw's call
// before the gang's first shot, and the player's own shot in front of a
// ducked world and ambience.

#include "../../platform/engine/audio/RecordingAudioDevice.h"
#include "ShippedWorld.h"
#include "game/missions/HeadController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyShouts.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Journal = rm::test::RecordingAudioDevice::Journal;
using Record = rm::test::RecordingAudioDevice::VoiceRecord;

struct LevelSounds : ::testing::Test {
    ShippedWorld w;
    Journal j;
    std::unique_ptr<rm::AudioSystem> audio =
        std::make_unique<rm::AudioSystem>(w.t.engine(), std::make_unique<rm::test::RecordingAudioDevice>(j));

    LevelSounds() {
        w.startAtSplash();
        w.startLevel(0, 0);
        w.t.stepSeconds(0.2f);
        EXPECT_TRUE(w.tap("HUD/StartDialog/Start"));
    }
    ~LevelSounds() override {
        w.t->scenes().unloadAll();
        audio.reset();
    }
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (float s = 0; s < seconds; s += w.t.dt()) {
            if (done()) return true;
            w.t.step();
        }
        return done();
    }
    std::vector<const Record*> started(const std::string& prefix) const {
        std::vector<const Record*> out;
        for (auto& [id, v] : j.voices)
            if (v.clip.rfind(prefix, 0) == 0) out.push_back(&v);
        return out;
    }
};

TEST_F(LevelSounds, ThePlayersStepsAreUnderItsFeetAndStopWhenItStands) {
    auto* input = w.player()->gameObject().getComponent<rm::FpsInput>();
    auto* steps = w.player()->gameObject().getComponent<rm::Footsteps>();
    ASSERT_TRUE(steps) << "the shipped player has feet";
    for (rm::EnemyAI* e : w.t->findObjectsOfType<rm::EnemyAI>(true)) {
        EXPECT_TRUE(e->gameObject().getComponent<rm::Footsteps>()) << e->gameObject().name() << " has feet too";
        auto* sounds = e->gameObject().getComponent<HeadController>();
        ASSERT_TRUE(sounds) << e->gameObject().name();
        EXPECT_TRUE(sounds->footaudiosource.get());
        EXPECT_EQ(sounds->footnormal.size(), 4u) << "the four takes";
    }
    // The steps are played by the character's own foot sounds, a take other than the last each time.
    auto* sounds = w.player()->gameObject().getComponent<HeadController>();
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds->lastPlayed(), nullptr);
    const size_t before = started("footstep_").size();
    input->moveY = 1.0f;
    w.t.stepSeconds(1.5f);
    input->moveY = 0.0f;
    const int walked = steps->steps();
    EXPECT_GE(walked, 3) << "a second and a half of walking";
    const auto heard = started("footstep_");
    ASSERT_GE(heard.size() - before, size_t(walked));
    // Placed in the world below the listener's ears, never flat in the head.
    int below = 0;
    for (size_t i = before; i < heard.size(); ++i) {
        below += heard[i]->params.direction.y < -0.5f ? 1 : 0;
        // Heard from the player's own ears, wherever it has walked to.
        EXPECT_NEAR(heard[i]->params.gain, steps->volume, 0.01f);
    }
    EXPECT_GE(below, walked);
    ASSERT_TRUE(sounds->lastPlayed());
    EXPECT_EQ(heard.back()->clip, sounds->lastPlayed()->name());
    EXPECT_EQ(sounds->footnormal[0], sounds->lastPlayed()) << "the take just played waits in slot 0";
    for (size_t i = before + 1; i < heard.size(); ++i) EXPECT_NE(heard[i]->clip, heard[i - 1]->clip) << i;
    w.t.stepSeconds(1.0f);
    EXPECT_EQ(steps->steps(), walked) << "none while standing";
}

// Steps closer together than a step lasts (the player's sprint, an outlaw
// hurried along): each rings out under the next instead of being cut by it.
// A voice stopped before its end is a cut one; a finished one is released.
TEST_F(LevelSounds, QuickStepsLetTheOneBeforeRingOut) {
    auto cut = [&](size_t from) {
        int n = 0;
        const auto steps = started("footstep_");
        for (size_t i = from; i < steps.size(); ++i) n += steps[i]->live || steps[i]->released ? 0 : 1;
        return n;
    };
    // The player at a sprint, his steps falling where Footsteps puts them.
    auto* input = w.player()->gameObject().getComponent<rm::FpsInput>();
    auto* steps = w.player()->gameObject().getComponent<rm::Footsteps>();
    size_t before = started("footstep_").size();
    input->moveY = 1.0f;
    input->sprintHold = true;
    w.t.stepSeconds(2.5f);
    input->moveY = 0.0f;
    input->sprintHold = false;
    w.t.stepSeconds(0.5f);
    EXPECT_GE(steps->steps(), 10) << "two and a half seconds of sprinting";
    EXPECT_GE(started("footstep_").size() - before, size_t(steps->steps()));
    EXPECT_EQ(cut(before), 0) << "steps cut short by the next";

    // An outlaw's steps, each closer to the last than the shortest take lasts.
    rm::EnemyAI* outlaw = w.t->findObjectOfType<rm::EnemyAI>();
    ASSERT_TRUE(outlaw);
    auto* sounds = outlaw->gameObject().getComponent<HeadController>();
    ASSERT_TRUE(sounds);
    double shortest = 1e9;
    for (const auto& take : sounds->footnormal) shortest = std::min(shortest, take->length() / 1.2);
    const float apart = float(shortest) * 0.6f;
    std::vector<rm::AudioSource*> feet;
    for (const auto* s : {&sounds->footaudiosource, &sounds->otherfootsource})
        if (s->get()) feet.push_back(s->get());
    ASSERT_EQ(feet.size(), 2u);
    // These steps come from here, not from wherever he walks meanwhile.
    outlaw->gameObject().getComponent<rm::Footsteps>()->setEnabled(false);
    before = started("footstep_").size();
    for (int k = 0; k < 8; ++k) {
        outlaw->gameObject().sendMessage("playfootsound");
        w.t.step();
        int sounding = 0;
        for (rm::AudioSource* f : feet) sounding += f->isPlaying() ? 1 : 0;
        EXPECT_EQ(sounding, k == 0 ? 1 : 2) << "step " << k << ": this one and the one before";
        w.t.stepSeconds(apart - w.t.dt());
    }
    w.t.stepSeconds(0.5f);
    EXPECT_EQ(started("footstep_").size() - before, 8u);
    EXPECT_EQ(cut(before), 0) << "an outlaw's step cut short by his next";
}

TEST_F(LevelSounds, TheGangCallsOutBeforeItsFirstShotAndThePlayersShotLeadsTheMix) {
    rm::EnemyAI* spotter = nullptr;
    ASSERT_TRUE(stepUntil(
        [&] {
            for (rm::EnemyAI* e : w.t->findObjectsOfType<rm::EnemyAI>())
                if (e->announcements() > 0) spotter = e;
            return spotter != nullptr;
        },
        10.0f));
    w.t.step();
    const auto calls = started("shout_");
    ASSERT_EQ(calls.size(), 1u) << "one call as the gang engages";
    EXPECT_EQ(spotter->shotsFired(), 0);
    EXPECT_GT(calls[0]->params.gain, 0.0f);
    ASSERT_TRUE(stepUntil([&] { return !started("shot_revolver").empty(); }, 10.0f));
    EXPECT_GT(started("shot_revolver")[0]->startFrame, calls[0]->startFrame) << "the call comes first";
    const int shoutsSoFar = rm::EnemyShouts::of(w.t.engine()).shouts();
    w.t.stepSeconds(2.0f);
    EXPECT_LE(rm::EnemyShouts::of(w.t.engine()).shouts(), shoutsSoFar + 1) << "not a call with every shot";

    // The player fires: the shot at full, the world and the ambience ducked under it.
    const Record* bed = nullptr;
    for (auto& [id, v] : j.voices)
        if (v.live && v.loop && v.clip.rfind("ambience_", 0) == 0) bed = &v;
    ASSERT_TRUE(bed) << "the level's ambience plays";
    w.t.stepSeconds(rm::AudioServer::kDuckHold + rm::AudioServer::kDuckRelease + 0.1f);
    const float bedLevel = bed->params.gain;
    ASSERT_GT(bedLevel, 0.0f);
    auto* set = w.t->findObjectOfType<rm::WeaponSet>();
    ASSERT_TRUE(set && set->currentWeapon());
    rm::FpsPlayer* p = w.player();
    rm::Transform& v = p->viewObject()->transform();
    ASSERT_TRUE(set->currentWeapon()->tryFire(v.position(), v.forward(), false,
                                              p->gameObject().getComponent<rm::WeaponHitHandler>()));
    w.t.step();
    const Record* shot = nullptr;
    for (auto& [id, r] : j.voices)
        if (r.live && r.clip.rfind("shot_", 0) == 0 && r.params.direction == rm::Vec3(0.0f)) shot = &r;
    ASSERT_TRUE(shot) << "the player's own shot, flat in the head";
    EXPECT_FLOAT_EQ(shot->params.gain, 1.0f);
    EXPECT_NEAR(bed->params.gain, bedLevel * rm::AudioServer::kAmbienceDuck, 1e-4f);
    w.t.stepSeconds(rm::AudioServer::kDuckHold + rm::AudioServer::kDuckRelease + 0.1f);
    EXPECT_NEAR(bed->params.gain, bedLevel, 1e-4f) << "and back";
}

}  // namespace
