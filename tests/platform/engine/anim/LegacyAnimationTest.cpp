/*
 * Drives a clip-playing component frame by frame and checks the poses, times and messages it
 * produces. Most tests share a fixture with one gun at a known local position; clips are built in
 * code, added, played, and then sampled after a counted number of 0.02 s frames. Clip positions
 * are offsets laid over the pose that scripts set, so the expected values are the gun's base
 * position plus the clip's offset. Ending, stopping and fading are checked separately, because an
 * ended clip keeps its offset until it is stopped.
 */
#include "harness/TestEngine.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace rm;

namespace {

// Records flat fields for checks.
struct FieldRecorder : Describer {
    // Nesting calls are ignored, so fields from nested objects land in the same map and a repeated
    // key keeps the last value.
    std::map<std::string, std::string> fields;
    void field(std::string_view k, int v) override { fields[std::string(k)] = std::to_string(v); }
    void field(std::string_view k, double v) override { fields[std::string(k)] = std::to_string(v); }
    void field(std::string_view k, bool v) override { fields[std::string(k)] = v ? "true" : "false"; }
    void field(std::string_view k, std::string_view v) override { fields[std::string(k)] = std::string(v); }
    void beginObject(std::string_view) override {}
    void endObject() override {}
    void beginArray(std::string_view) override {}
    void endArray() override {}
};

// A first-person gun's shot: back, up and muzzle climb, then settled.
AnimationClip kick(float length = 0.2f) {
    // The empty path makes the track drive the object that holds the component. With the default
    // length the peak is at 0.1 s, and the last key returns to a zero offset.
    AnimationClip c("fire", length);
    c.key("", {0.0f, Vec3(0.0f)});
    c.key("", {length * 0.5f, Vec3(0, 0.02f, -0.1f), Vec3(-8.0f, 0, 0)});
    c.key("", {length, Vec3(0.0f)});
    return c;
}

AnimationClip constant(const char* name, Vec3 offset) {
    // Two equal keys give the same offset at any time in the loop, so a blend test sees only the
    // fade weights.
    AnimationClip c(name, 1.0f, ClipWrap::Loop);
    c.key("", {0.0f, offset}).key("", {1.0f, offset});
    return c;
}

class LegacyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        t.loadScene("test", [](SceneBuild&) {});
        gun = t->createObject("Gun");
        // A base with three non-zero parts lets the tests tell an added offset from an overwritten
        // position.
        gun->transform().setLocalPosition(Vec3(0.3f, -0.2f, 0.5f));
        anim = gun->addComponent<LegacyAnimation>();
    }

    TestEngine t; // 0.02 s frames
    GameObject* gun = nullptr;
    LegacyAnimation* anim = nullptr;
};

struct LengthCase {
    float length;
    float speed;
    float timeScale;
};

class LegacyLength : public LegacyFixture, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LegacyLength, PlaysForLengthOverSpeedInGameTime) {
    const LengthCase c = GetParam();
    t->time().setTimeScale(c.timeScale);
    anim->addClip(kick(c.length));
    anim->setSpeed("fire", c.speed);
    t.step();
    ASSERT_TRUE(anim->play("fire"));
    // Frames of real time until length / speed seconds of game time have passed.
    const double gameSeconds = double(c.length) / c.speed;
    // The small subtraction keeps rounding from adding a frame: 0.5 / 0.02 may come out just above
    // 25, and ceil would then give 26. A real fraction still rounds up, so 0.25 s is 12.5 frames
    // and becomes 13.
    const int frames = int(std::ceil(gameSeconds / (double(t.dt()) * c.timeScale) - 1e-4));
    // Stopping one frame short pins the end to an exact frame: the clip must still play here and
    // be over after the next step.
    t.stepFrames(frames - 1);
    EXPECT_TRUE(anim->isPlaying()) << "after " << frames - 1 << " frames";
    EXPECT_TRUE(anim->isPlaying("fire"));
    t.step();
    EXPECT_FALSE(anim->isPlaying()) << "after " << frames << " frames";
    EXPECT_FLOAT_EQ(anim->length("fire"), c.length);
}

INSTANTIATE_TEST_SUITE_P(Clips, LegacyLength,
                         ::testing::Values(LengthCase{0.5f, 2.0f, 1.0f}, // 0.25 s
                                           LengthCase{0.5f, 1.0f, 1.0f}, // exactly 25 frames
                                           LengthCase{1.2f, 0.5f, 1.0f}, // 2.4 s
                                           LengthCase{0.5f, 2.0f, 0.5f}, // half-speed game clock: 0.5 s real
                                           LengthCase{0.9f, 3.0f, 1.0f}));

// 100 frames are 2 s of real time, ten times the clip's length, so a clip advanced by real time
// would have ended.
TEST_F(LegacyFixture, FrozenClockHoldsTheClip) {
    anim->addClip(kick(0.2f));
    anim->play("fire");
    t->time().setTimeScale(0.0f);
    t.stepFrames(100);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(LegacyFixture, KickIsLaidOverTheScriptedPoseAndEndsWhereItStarted) {
    anim->addClip(kick(0.2f));
    anim->play("fire");
    t.stepFrames(5); // 0.1 s: the top of the kick
    EXPECT_NEAR(gun->transform().localPosition().z, 0.5f - 0.1f, 1e-4);
    EXPECT_NEAR(gun->transform().localPosition().y, -0.2f + 0.02f, 1e-4);
    // The key's pitch of -8 degrees reads back as 352, since the angle is reported as a positive
    // turn.
    EXPECT_NEAR(eulerFromQuat(gun->transform().localRotation()).x, 352.0f, 1e-2);
    // The gun script moves it sideways meanwhile; the kick rides on top.
    Vec3 p = gun->transform().localPosition();
    // The script reads a position that already includes the kick and writes it back moved. The
    // component has to take only the 0.1 as a change of base, giving x = 0.3 + 0.1, and must not
    // add the kick's offset twice.
    gun->transform().setLocalPosition(p + Vec3(0.1f, 0, 0));
    t.stepFrames(2);
    EXPECT_NEAR(gun->transform().localPosition().x, 0.4f, 1e-5);
    t.stepFrames(5);
    // 12 frames have passed, 0.24 s against a 0.2 s clip, and y and z are back at their base
    // values.
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(gun->transform().localPosition().z, 0.5f, 1e-5);
    EXPECT_NEAR(gun->transform().localPosition().y, -0.2f, 1e-5);
    const Quat q = gun->transform().localRotation();
    // q and -q are the same rotation, so either sign of w means no rotation is left.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5);
}

TEST_F(LegacyFixture, TracksDriveNamedChildrenAndSkipMissingOnes) {
    auto* slide = t->createObject("Slide", gun);
    slide->transform().setLocalPosition(Vec3(0, 0.05f, 0));
    AnimationClip c("fire", 0.2f);
    c.key("Slide", {0.0f, Vec3(0.0f)}).key("Slide", {0.1f, Vec3(0, 0, -0.04f)}).key("Slide", {0.2f, Vec3(0.0f)});
    // A track whose path finds no child is skipped, and the clip's other tracks go on working.
    c.key("Missing/Part", {0.0f, Vec3(1.0f)});
    anim->addClip(c);
    anim->play("fire");
    t.stepFrames(5);
    EXPECT_NEAR(slide->transform().localPosition().z, -0.04f, 1e-5);
    EXPECT_NEAR(slide->transform().localPosition().y, 0.05f, 1e-6);
    // The clip has no track for the gun itself, so its position must be exactly unchanged, not
    // just close.
    EXPECT_EQ(gun->transform().localPosition(), Vec3(0.3f, -0.2f, 0.5f));
    t.stepFrames(10);
    EXPECT_NEAR(slide->transform().localPosition().z, 0.0f, 1e-5);
}

TEST_F(LegacyFixture, EndedClipHoldsItsLastPoseUntilStopped) {
    AnimationClip hide("hide", 0.2f);
    hide.key("", {0.0f, Vec3(0.0f)}).key("", {0.2f, Vec3(0, -0.5f, 0)});
    anim->addClip(hide);
    anim->play("hide");
    t.stepFrames(20);
    EXPECT_FALSE(anim->isPlaying());
    // The clip ended after 10 of the 20 frames, yet its last offset still applies: -0.2 - 0.5 =
    // -0.7.
    EXPECT_NEAR(gun->transform().localPosition().y, -0.7f, 1e-5);
    anim->stop();
    // No frame runs after stop(), so the offset must be removed within the call itself.
    EXPECT_NEAR(gun->transform().localPosition().y, -0.2f, 1e-5);
}

TEST_F(LegacyFixture, CrossFadeBlendsOverTheFadeLength) {
    anim->addClip(constant("up", Vec3(0, 1, 0)));
    anim->addClip(constant("side", Vec3(1, 0, 0)));
    anim->play("up");
    t.step();
    ASSERT_TRUE(anim->crossFade("side", 0.2f));
    // The new clip counts as current as soon as the fade begins, although the old one still
    // contributes to the pose.
    EXPECT_EQ(anim->currentClip(), "side");
    // 5 frames are 0.1 s of the 0.2 s fade, so each clip weighs one half and both offsets show as
    // 0.5.
    t.stepFrames(5); // halfway
    const Vec3 base(0.3f, -0.2f, 0.5f);
    Vec3 off = gun->transform().localPosition() - base;
    EXPECT_NEAR(off.x, 0.5f, 1e-4);
    EXPECT_NEAR(off.y, 0.5f, 1e-4);
    EXPECT_TRUE(anim->isPlaying("up"));
    // This makes 11 frames, 0.22 s, which is past the fade; the outgoing clip must have stopped
    // and left no offset behind.
    t.stepFrames(6);
    off = gun->transform().localPosition() - base;
    EXPECT_NEAR(off.x, 1.0f, 1e-4);
    EXPECT_NEAR(off.y, 0.0f, 1e-4);
    EXPECT_FALSE(anim->isPlaying("up"));
    EXPECT_TRUE(anim->isPlaying("side"));
}

TEST_F(LegacyFixture, PlayingAPlayingClipKeepsItsTimeRewindRestarts) {
    anim->addClip(kick(0.4f));
    anim->play("fire");
    t.stepFrames(10);
    anim->play("fire");
    // 10 frames of 0.02 s are 0.2 s; the second play() must not set the time back to zero.
    EXPECT_NEAR(anim->time("fire"), 0.2f, 1e-4);
    anim->rewind("fire");
    EXPECT_FLOAT_EQ(anim->time("fire"), 0.0f);
    // Playing another clip stops this one.
    anim->addClip(constant("idle", Vec3(0.0f)));
    anim->play("idle");
    EXPECT_FALSE(anim->isPlaying("fire"));
    EXPECT_TRUE(anim->isPlaying("idle"));
}

TEST_F(LegacyFixture, UnknownClipIsRefused) {
    EXPECT_FALSE(anim->play("nothing"));
    EXPECT_FALSE(anim->crossFade("nothing", 0.2f));
    EXPECT_FALSE(anim->play()); // no default clip
    EXPECT_FALSE(anim->isPlaying());
    // Asking for the length of an unknown clip gives 0 instead of failing.
    EXPECT_FLOAT_EQ(anim->length("nothing"), 0.0f);
}

TEST(LegacyAnimation, DefaultClipPlaysOnStartOnlyWhenAutomatic) {
    TestEngine t;
    t.loadScene("test", [](SceneBuild&) {});
    auto* a = t->createObject("a")->addComponent<LegacyAnimation>();
    a->addDefaultClip(AnimationClip("heartpump", 1.0f, ClipWrap::Loop));
    auto* b = t->createObject("b")->addComponent<LegacyAnimation>();
    b->addDefaultClip(AnimationClip("heartpump", 1.0f, ClipWrap::Loop));
    // The flag has to be set before the first step, because that is when an automatic clip starts.
    b->playAutomatically = false;
    t.step();
    EXPECT_TRUE(a->isPlaying("heartpump"));
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(b->defaultClip()->name, "heartpump");
    t.stepSeconds(3.0f); // a loop never stops by itself
    EXPECT_TRUE(a->isPlaying());
}

class Counter : public Component {
public:
    Counter() {
        // The handler is registered in the constructor, so it is in place as soon as the component
        // is added.
        onMessage("eject", [this] { ++ejects; });
    }
    int ejects = 0;
};

TEST_F(LegacyFixture, ClipEventsSendTheirMessageToTheObject) {
    auto clip = kick(0.4f);
    clip.event(0.1f, "eject");
    anim->addClip(clip);
    auto* counter = gun->addComponent<Counter>();
    anim->play("fire");
    // The event is at 0.1 s: 4 frames reach 0.08 s, 6 reach 0.12 s. The last 30 frames run past
    // the clip's end, which must not send the message again.
    t.stepFrames(4);
    EXPECT_EQ(counter->ejects, 0);
    t.stepFrames(2);
    EXPECT_EQ(counter->ejects, 1);
    t.stepFrames(30);
    EXPECT_EQ(counter->ejects, 1);
}

TEST_F(LegacyFixture, VectorTracksAreReadable) {
    AnimationClip c("camshake", 0.4f);
    c.vectorKey("camAngleAnim", 0.0f, Vec3(0.0f)).vectorKey("camAngleAnim", 0.4f, Vec3(4.0f, 0, 0));
    anim->addClip(c);
    anim->play("camshake");
    t.stepFrames(5);
    // 0.1 s is a quarter of the way between the two keys, so linear blending gives 4 * 0.25 = 1.
    EXPECT_NEAR(anim->animatedVector("camAngleAnim").x, 1.0f, 1e-4);
    // A name without a track returns the caller's fallback.
    EXPECT_EQ(anim->animatedVector("nothing", Vec3(7.0f)), Vec3(7.0f));
}

TEST_F(LegacyFixture, DescribesClipAndPlaying) {
    anim->addClip(kick(0.2f));
    anim->play("fire");
    FieldRecorder d;
    anim->describe(d);
    EXPECT_EQ(d.fields["clip"], "fire");
    EXPECT_EQ(d.fields["playing"], "true");
    t.stepFrames(20);
    // A fresh recorder makes sure the value comes from this call and was not left over from the
    // first.
    FieldRecorder after;
    anim->describe(after);
    EXPECT_EQ(after.fields["playing"], "false");
}

} // namespace
