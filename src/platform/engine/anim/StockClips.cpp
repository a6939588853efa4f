/*
 * Builds small keyed clips in code, each holding one smooth track of two to four poses. Every
 * builder creates the clip, opens the track, adds keys in rising time order and returns the clip
 * by value. Key times are fractions of the length passed in, so a clip made longer or shorter
 * keeps its shape.
 */
#include "platform/engine/anim/StockClips.h"

namespace rm {

namespace {

// Unset rotation and scale default to none and one, so a key given just a time and a zero position
// is the rest pose.
TransformKey key(float time, Vec3 position, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return TransformKey{time, position, euler, scale};
}

} // namespace

AnimationClip StockClips::kick(std::string name, float length, float back, float up, float climbDegrees) {
    AnimationClip c(std::move(name), length);
    c.track("", KeyInterpolation::Smooth);
    c.key("", key(0.0f, Vec3(0.0f)));
    // The climb is negated because a positive pitch tips the muzzle down. At length 0.2 the peak
    // comes at 0.03 s, leaving 0.17 s to settle.
    c.key("", key(0.15f * length, Vec3(0.0f, up, -back), Vec3(-climbDegrees, 0.0f, 0.0f)));
    c.key("", key(length, Vec3(0.0f)));
    return c;
}

AnimationClip StockClips::reloadDip(std::string name, float length, float depth, float rollDegrees,
                                    float pitchDegrees) {
    AnimationClip c(std::move(name), length);
    c.track("", KeyInterpolation::Smooth);
    const Vec3 low(0.0f, -depth, -0.3f * depth);
    const Vec3 tilt(pitchDegrees, 0.0f, rollDegrees);
    c.key("", key(0.0f, Vec3(0.0f)));
    c.key("", key(0.2f * length, low, tilt));
    // Repeats the pose of the key before it, so the dip holds from 20% to 80% of the clip.
    c.key("", key(0.8f * length, low, tilt));
    c.key("", key(length, Vec3(0.0f)));
    return c;
}

AnimationClip StockClips::raise(std::string name, float length, float depth, float pitchDegrees) {
    AnimationClip c(std::move(name), length);
    c.track("", KeyInterpolation::Smooth);
    c.key("", key(0.0f, Vec3(0.0f, -depth, 0.0f), Vec3(pitchDegrees, 0.0f, 0.0f)));
    c.key("", key(length, Vec3(0.0f)));
    return c;
}

AnimationClip StockClips::lower(std::string name, float length, float depth, float pitchDegrees) {
    AnimationClip c(std::move(name), length);
    c.track("", KeyInterpolation::Smooth);
    c.key("", key(0.0f, Vec3(0.0f)));
    c.key("", key(length, Vec3(0.0f, -depth, 0.0f), Vec3(pitchDegrees, 0.0f, 0.0f)));
    return c;
}

AnimationClip StockClips::swing(std::string name, float length) {
    AnimationClip c(std::move(name), length);
    c.track("", KeyInterpolation::Smooth);
    c.key("", key(0.0f, Vec3(0.0f)));
    c.key("", key(0.3f * length, Vec3(0.05f, 0.06f, -0.05f), Vec3(-35.0f, -20.0f, 10.0f)));
    // Offsets and angles change sign from the wind-up key, so pitch sweeps from -35 to 50 degrees
    // within a quarter of the clip.
    c.key("", key(0.55f * length, Vec3(-0.12f, -0.06f, 0.15f), Vec3(50.0f, 30.0f, -15.0f)));
    c.key("", key(length, Vec3(0.0f)));
    return c;
}

AnimationClip StockClips::pulse(std::string name, float length, float scale) {
    AnimationClip c(std::move(name), length, ClipWrap::Loop);
    c.track("", KeyInterpolation::Smooth);
    c.key("", key(0.0f, Vec3(0.0f)));
    c.key("", key(0.3f * length, Vec3(0.0f), Vec3(0.0f), Vec3(scale)));
    // Matches the first key, so the loop wraps without a jump in scale.
    c.key("", key(length, Vec3(0.0f)));
    return c;
}

} // namespace rm
