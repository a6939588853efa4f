/*
 * Checks an effect that types out a label character by character and one that turns one of two
 * objects at a steady rate. Both are built inside a scene load and then driven by stepping the
 * engine, so results depend on game time and stop when the time scale is 0. The typing tests
 * compare the label at given times, while the turning tests read angles back from the object's
 * quaternion.
 */
#include "game/effects/RoundMovement.h"
#include "game/effects/TyperWriter.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace rm;

namespace {

// A label with `text` and a typewriter on it, as a scene would set it up.
struct TypedLabel {
    TestEngine t;
    Text* label = nullptr;
    TyperWriter* typer = nullptr;
    // The label gets its full text here; the typewriter keeps it in `story` and refills the label
    // from the first character.
    TypedLabel(const std::string& text, float timer) {
        t.loadScene("menu", [&](SceneBuild& b) {
            GameObject* o = b.scene().createObject("Story");
            label = o->addComponent<Text>();
            label->text = text;
            typer = o->addComponent<TyperWriter>();
            typer->textTimer = timer;
        });
    }
    // The label after running until `seconds` of game time since the start.
    std::string at(float seconds) {
        while (t->time().time() + 1e-6 < seconds) t.step();
        return label->text;
    }
};

// With a 0.1 s timer the letters appear at 0, 0.1 and 0.2 s. The coroutine also waits after the
// last letter, so it ends near 0.3 s and is gone by 0.32 s.
TEST(TyperWriterEffect, TypesOneCharacterPerTick) {
    TypedLabel s("abc", 0.1f);
    EXPECT_EQ(s.typer->story, "abc");
    EXPECT_EQ(s.label->text, "a");  // the first at once
    EXPECT_EQ(s.at(0.08f), "a");
    EXPECT_EQ(s.at(0.1f), "ab");
    EXPECT_EQ(s.at(0.18f), "ab");
    EXPECT_EQ(s.at(0.2f), "abc");
    EXPECT_EQ(s.t->sequences().count(s.typer), 1);  // the wait after the last one
    EXPECT_EQ(s.at(0.32f), "abc");
    EXPECT_EQ(s.t->sequences().count(s.typer), 0);
}

TEST(TyperWriterEffect, AnEmptyLabelEndsAtOnce) {
    TypedLabel s("", 0.1f);
    EXPECT_EQ(s.label->text, "");
    EXPECT_EQ(s.t->sequences().count(s.typer), 0);
}

TEST(TyperWriterEffect, HoldsWhileTheGameIsPausedAndKeepsCharactersWhole) {
    // Each accented letter is two bytes in UTF-8, so this text has five bytes but three
    // characters. Stepping by bytes would show a broken letter first.
    TypedLabel s("\xC3\xA9t\xC3\xA9", 0.1f);  // "été": never half a character
    EXPECT_EQ(s.label->text, "\xC3\xA9");
    s.t->time().setTimeScale(0.0f);
    s.t.stepSeconds(1.0f);
    EXPECT_EQ(s.label->text, "\xC3\xA9");
    // Game time stood still during the pause, so the second character is still due at 0.1 s on the
    // same clock.
    s.t->time().setTimeScale(1.0f);
    EXPECT_EQ(s.at(0.1f), "\xC3\xA9t");
    EXPECT_EQ(s.at(0.2f), "\xC3\xA9t\xC3\xA9");
}

struct Turntable {
    TestEngine t;
    GameObject* primary = nullptr;
    GameObject* secondary = nullptr;
    RoundMovement* round = nullptr;
    Turntable() {
        t.loadScene("shop", [&](SceneBuild& b) {
            primary = b.scene().createObject("Primary");
            secondary = b.scene().createObject("Secondary");
            // The second object starts tilted, so finding it at rest later proves that the effect
            // reset it and did not merely leave it alone.
            secondary->transform().setEulerAngles({0, 30, 10});
            round = b.scene().createObject("Turner")->addComponent<RoundMovement>();
            round->primary = primary;
            round->secondary = secondary;
            round->PorS = true;
        });
    }
    static float turnAboutZ(const GameObject* o) {
        // For a turn of angle a about z, q.z is sin(a/2) and q.w is cos(a/2), so twice the
        // arctangent gives a with its sign.
        Quat q = o->transform().rotation();
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }
    static bool atRest(const GameObject* o) {
        Quat q = o->transform().rotation();
        // `q` and `-q` are the same rotation, hence the absolute value. The limit allows a turn of
        // about half a degree.
        return std::abs(q.w) > 0.99999f;
    }
};

TEST(RoundMovementEffect, TurnsTheChosenObjectClockwiseAndHoldsTheOther) {
    Turntable s;
    s.t.stepSeconds(2.0f);
    EXPECT_NEAR(Turntable::turnAboutZ(s.primary), -9.0f, 0.05f);  // 4.5 degrees a second
    EXPECT_TRUE(Turntable::atRest(s.secondary));
}

TEST(RoundMovementEffect, AModelOnATableTurnsAboutItsOwnUpAxis) {
    Turntable s;
    s.round->axis = kUp;
    s.primary->transform().setEulerAngles({20, 0, 0});  // tipped towards the viewer
    const Quat tipped = s.primary->transform().rotation();
    s.t.stepSeconds(2.0f);
    // Removing the tipped pose from the left leaves the turn in the model's own frame. A turn
    // about the world's up axis would leave parts in x or z here.
    const Quat turn = glm::inverse(tipped) * s.primary->transform().rotation();
    EXPECT_NEAR(glm::degrees(2.0f * std::atan2(turn.y, turn.w)), -9.0f, 0.05f);
    EXPECT_NEAR(turn.x, 0.0f, 1e-4f);
    EXPECT_NEAR(turn.z, 0.0f, 1e-4f);
}

TEST(RoundMovementEffect, SwitchingSnapsTheOldOneBackToRest) {
    Turntable s;
    s.t.stepSeconds(1.0f);
    // One second turns it by 4.5 degrees, well outside the half degree that `atRest` accepts.
    EXPECT_FALSE(Turntable::atRest(s.primary));
    s.round->PorS = false;
    s.t.step();
    EXPECT_TRUE(Turntable::atRest(s.primary));
    EXPECT_LT(Turntable::turnAboutZ(s.secondary), 0.0f);
}

TEST(RoundMovementEffect, APausedGameStandsStill) {
    Turntable s;
    s.t->time().setTimeScale(0.0f);
    s.t.stepSeconds(1.0f);
    EXPECT_TRUE(Turntable::atRest(s.primary));
}

} // namespace
