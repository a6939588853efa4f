/*
 * Exercises keyframed clips, the weighted blending of their offsets and the ready-made gun clips,
 * with plain values and no engine or scene. Clips are built through chained key calls and read
 * back by a static sample that takes one track and a time, so no playback state is carried between
 * checks. The blend tests feed such offsets in under a path and a weight and look the mix up by
 * the same path. Expected numbers sit halfway or a quarter of the way between keys, where they can
 * be worked out by hand.
 */
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/OffsetBlend.h"
#include "platform/engine/anim/StockClips.h"

#include <gtest/gtest.h>

using namespace rm;

namespace {

struct KeyCase {
    const char* what;
    KeyInterpolation mode;
    float time;
    float expectedZ;
};

class ClipKeys : public ::testing::TestWithParam<KeyCase> {};

// Keys: z = 0 at 0.1 s, z = -0.2 at 0.3 s, z = 0 at 0.5 s.
TEST_P(ClipKeys, OffsetsAreInterpolatedBetweenKeys) {
    AnimationClip clip("kick", 0.5f);
    // Sets the interpolation mode before the first key. The keys below name the same path, so they
    // must join this track rather than open another, because the sample reads tracks[0].
    clip.track("", GetParam().mode);
    // Sampling has to give the same answer as for sorted keys. Kept in insertion order, the
    // segment from 0.1 s to 0.3 s would not exist and the midway cases would fail.
    clip.key("", {0.3f, Vec3(0, 0, -0.2f)})
        .key("", {0.1f, Vec3(0.0f)})
        .key("", {0.5f, Vec3(0.0f)}); // out of order on purpose
    const TransformOffset o = AnimationClip::sample(clip.tracks[0], GetParam().time);
    EXPECT_NEAR(o.position.z, GetParam().expectedZ, 1e-5) << GetParam().what;
}

// At 0.15 s the fraction of the first segment is (0.15 - 0.1) / 0.2 = 0.25. Linear gives -0.2 *
// 0.25 = -0.05, while smooth gives 3 * 0.0625 - 2 * 0.015625 = 0.15625 of -0.2. Midway both modes
// agree, so the quarter case is the one that tells them apart. Times outside the keys hold the
// nearest key's value.
INSTANTIATE_TEST_SUITE_P(Keys, ClipKeys,
                         ::testing::Values(KeyCase{"before the first key", KeyInterpolation::Linear, 0.0f, 0.0f},
                                           KeyCase{"on a key", KeyInterpolation::Linear, 0.3f, -0.2f},
                                           KeyCase{"linear midway", KeyInterpolation::Linear, 0.2f, -0.1f},
                                           KeyCase{"linear a quarter", KeyInterpolation::Linear, 0.15f, -0.05f},
                                           KeyCase{"smooth midway", KeyInterpolation::Smooth, 0.2f, -0.1f},
                                           KeyCase{"smooth a quarter eases in", KeyInterpolation::Smooth, 0.15f,
                                                   -0.2f * 0.15625f},
                                           KeyCase{"linear on the way back", KeyInterpolation::Linear, 0.45f, -0.05f},
                                           KeyCase{"after the last key", KeyInterpolation::Linear, 0.9f, 0.0f}));

TEST(AnimationClip, EulerKeysTurnAndScaleKeysScale) {
    AnimationClip clip("raise", 1.0f);
    clip.key("Gun", {0.0f, Vec3(0.0f), Vec3(-40.0f, 0, 0), Vec3(1.0f)});
    clip.key("Gun", {1.0f, Vec3(0.0f), Vec3(0.0f), Vec3(2.0f)});
    // A quarter of the way, the turn is -40 * 0.75 = -30 degrees and the scale is 1 + 0.25 = 1.25.
    // The angle is read back in the range 0 to 360, hence 330 below.
    const TransformOffset o = AnimationClip::sample(clip.tracks[0], 0.25f);
    const Vec3 e = eulerFromQuat(o.rotation);
    EXPECT_NEAR(e.x, 360.0f - 30.0f, 1e-3);
    EXPECT_NEAR(o.scale.y, 1.25f, 1e-5);
    EXPECT_EQ(clip.tracks[0].path, "Gun");
}

TEST(AnimationClip, VectorTracksSample) {
    AnimationClip clip("cam", 1.0f);
    clip.vectorKey("camPosAnim", 0.0f, Vec3(0.0f)).vectorKey("camPosAnim", 1.0f, Vec3(0, 0.1f, 0));
    EXPECT_NEAR(AnimationClip::sample(clip.vectors[0], 0.5f).y, 0.05f, 1e-6);
    // A track without keys yields zero instead of reading a key that is not there.
    EXPECT_EQ(AnimationClip::sample(VectorTrack{}, 0.5f), Vec3(0.0f));
}

// Half weight halves the position and the turn, so -20 degrees becomes -10, read back as 350.
// Scale eases toward one and not toward zero: 1 + (3 - 1) * 0.5 = 2, where plain multiplication
// would give 1.5.
TEST(OffsetBlend, PartialWeightEasesTowardNoOffset) {
    OffsetBlend b;
    TransformOffset o;
    o.position = Vec3(0, 0, -0.2f);
    o.rotation = quatFromEuler(Vec3(-20.0f, 0, 0));
    o.scale = Vec3(3.0f);
    b.add("", o, 0.5f);
    TransformOffset r;
    ASSERT_TRUE(b.find("", r));
    EXPECT_NEAR(r.position.z, -0.1f, 1e-6);
    EXPECT_NEAR(eulerFromQuat(r.rotation).x, 350.0f, 1e-2);
    EXPECT_NEAR(r.scale.x, 2.0f, 1e-6);
}

TEST(OffsetBlend, OverlayReplacesOnlyTheUpperLayersPaths) {
    OffsetBlend base;
    TransformOffset legs, arms;
    legs.position = Vec3(1, 0, 0);
    arms.position = Vec3(0, 1, 0);
    base.add("Legs", legs, 1.0f);
    base.add("Arms", legs, 1.0f);
    OffsetBlend upper;
    upper.add("Arms", arms, 1.0f);
    // "Legs" is absent from the upper blend and keeps its full offset. "Arms" is in both and is
    // mixed by the overlay weight: 0.75 * (1, 0, 0) + 0.25 * (0, 1, 0) = (0.75, 0.25, 0).
    base.overlay(upper, 0.25f);
    TransformOffset r;
    ASSERT_TRUE(base.find("Legs", r));
    EXPECT_EQ(r.position, Vec3(1, 0, 0));
    ASSERT_TRUE(base.find("Arms", r));
    EXPECT_NEAR(r.position.x, 0.75f, 1e-6);
    EXPECT_NEAR(r.position.y, 0.25f, 1e-6);
}

} // namespace

namespace {

// The sampling point is a fraction, so a case stays valid when the length of its clip is changed.
struct StockCase {
    const char* what;
    rm::AnimationClip clip;
    float at;       // fraction of the length
    rm::Vec3 where; // expected position offset
};

class StockClipShapes : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockClipShapes, MoveTheGunWhereTheirNameSays) {
    const auto& c = GetParam();
    // Fatal on failure, because the next line indexes the first track.
    ASSERT_EQ(c.clip.tracks.size(), 1u);
    const rm::TransformOffset o = rm::AnimationClip::sample(c.clip.tracks[0], c.at * c.clip.length);
    // The length of the difference checks the three axes at once, so a stray sideways offset fails
    // too.
    EXPECT_NEAR(glm::length(o.position - c.where), 0.0f, 1e-5) << c.what;
}

// The kick peak is sampled at 0.15 * 0.4 = 0.06 s. Clips that return to rest are also sampled at
// their very end, where the offset must be zero, or the gun would jump when the clip stops.
INSTANTIATE_TEST_SUITE_P(
    Stock, StockClipShapes,
    ::testing::Values(
        StockCase{"kick peaks back and up", rm::StockClips::kick("fire", 0.4f), 0.15f, rm::Vec3(0, 0.015f, -0.06f)},
        StockCase{"kick settles", rm::StockClips::kick("fire", 0.4f), 1.0f, rm::Vec3(0.0f)},
        StockCase{"reload holds low", rm::StockClips::reloadDip("reload", 2.0f), 0.5f, rm::Vec3(0, -0.18f, -0.054f)},
        StockCase{"reload comes back", rm::StockClips::reloadDip("reload", 2.0f), 1.0f, rm::Vec3(0.0f)},
        StockCase{"raise starts below", rm::StockClips::raise("ready", 0.5f), 0.0f, rm::Vec3(0, -0.3f, 0)},
        StockCase{"raise ends in place", rm::StockClips::raise("ready", 0.5f), 1.0f, rm::Vec3(0.0f)},
        StockCase{"lower ends below", rm::StockClips::lower("hide", 0.5f), 1.0f, rm::Vec3(0, -0.3f, 0)}));

TEST(StockClips, KickTipsTheMuzzleUpAndPulseLoops) {
    const auto kick = rm::StockClips::kick("fire", 0.4f);
    // This is the same 0.06 s peak that the table above uses for the position.
    const rm::TransformOffset peak = rm::AnimationClip::sample(kick.tracks[0], 0.06f);
    // Turning the forward axis by the offset shows the tilt without depending on the sign of an
    // angle. A height of 0.05 on a unit vector is about three degrees.
    EXPECT_GT((peak.rotation * rm::kForward).y, 0.05f);
    const auto pulse = rm::StockClips::pulse("heartpump", 1.0f);
    EXPECT_EQ(pulse.wrap, rm::ClipWrap::Loop);
    EXPECT_NEAR(rm::AnimationClip::sample(pulse.tracks[0], 0.3f).scale.x, 1.2f, 1e-6);
}

} // namespace
