#pragma once
// A keyed animation clip: offsets of transforms over time.
//
// A clip never stores absolute poses. Each track keys a position offset, an
// euler rotation offset (degrees) and a scale factor for one transform, named
// by its path below the animated object ("" is the object itself, "Slide" or
// "Arm/Hand" a child). The player adds the sampled offset on top of wherever
// the transform already is, so a weapon can kick while its owner moves it
// between poses. Vector tracks key plain named vectors that components read
// (camera and weapon offsets driven by a clip); events name a message sent to
// the object when playback passes their time.
//
// Keys are kept sorted by time. Before the first key a track reads its first
// key, after the last its last; a track with no keys reads no offset.

#include "platform/engine/core/Math.h"

#include <string>
#include <vector>

namespace rm {

enum class KeyInterpolation { Linear, Smooth };
enum class ClipWrap { Once, Loop };

struct TransformKey {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f}; // degrees, interpolated per axis, applied as Transform euler angles
    glm::vec3 scale{1.0f};
};

struct TransformOffset {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ClipTrack {
    std::string path;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<TransformKey> keys;
};

struct VectorKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct VectorTrack {
    std::string name;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<VectorKey> keys;
};

struct ClipEvent {
    float time = 0.0f;
    std::string message;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, ClipWrap wrap = ClipWrap::Once);

    std::string name;
    float length = 0.0f; // seconds at speed 1
    ClipWrap wrap = ClipWrap::Once;
    std::vector<ClipTrack> tracks;
    std::vector<VectorTrack> vectors;
    std::vector<ClipEvent> events;

    // Builders; each keeps its list sorted by time.
    ClipTrack& track(const std::string& path, KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& key(const std::string& path, const TransformKey& k);
    AnimationClip& vectorKey(const std::string& name, float time, glm::vec3 value,
                             KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& event(float time, std::string message);

    // Sorts keys and events after direct edits of the lists.
    void sortKeys();

    static TransformOffset sample(const ClipTrack& track, float time);
    static glm::vec3 sample(const VectorTrack& track, float time);
};

} // namespace rm
