/*
 * Builds keyed clips and reads them back at a given time. The builder methods find or create a
 * list by name, append to it and sort it again. The static samplers hand a track's keys to one
 * shared search, which returns an index and a blend factor, and then mix two neighbouring keys.
 * That search relies on ascending key times, so code that edits the lists directly has to call
 * sortKeys before sampling.
 */
#include "platform/engine/anim/AnimationClip.h"

#include <algorithm>

namespace rm {

namespace {

template <class Key>
void sortByTime(std::vector<Key>& keys) {
    // The sort is stable, so entries with equal times keep the order they were added in: of two
    // inner keys at 1.0, the later one starts the next segment, which gives a hard jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index i and blend factor f so the sample lies between keys[i] and keys[i + 1].
template <class Key>
bool locate(const std::vector<Key>& keys, float time, KeyInterpolation mode, size_t& i, float& f) {
    // The negated test also sends a NaN time here, to the first key, instead of into the search.
    if (keys.size() < 2 || !(time > keys.front().time)) {
        i = 0;
        f = 0.0f;
        return false;
    }
    if (time >= keys.back().time) {
        i = keys.size() - 1;
        f = 0.0f;
        return false;
    }
    // For keys at 0, 1 and 3 and time 1.5, the search stops at the key at 3, so i is 1 and f is
    // 0.25; Smooth turns that into 0.15625.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    i = size_t(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    f = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    if (mode == KeyInterpolation::Smooth)
        f = f * f * (3.0f - 2.0f * f);
    return true;
}

TransformOffset toOffset(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale) {
    return TransformOffset{position, quatFromEuler(euler), scale};
}

} // namespace

AnimationClip::AnimationClip(std::string n, float len, ClipWrap w) : name(std::move(n)), length(len), wrap(w) {}

ClipTrack& AnimationClip::track(const std::string& path, KeyInterpolation interpolation) {
    // An existing track keeps the interpolation it was created with; the argument counts just for
    // a new one. The returned reference can dangle once another track is added.
    for (auto& t : tracks)
        if (t.path == path)
            return t;
    tracks.push_back(ClipTrack{path, interpolation, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::key(const std::string& path, const TransformKey& k) {
    auto& t = track(path);
    t.keys.push_back(k);
    sortByTime(t.keys);
    return *this;
}

AnimationClip& AnimationClip::vectorKey(const std::string& n, float time, glm::vec3 value,
                                        KeyInterpolation interpolation) {
    VectorTrack* found = nullptr;
    for (auto& v : vectors)
        if (v.name == n)
            found = &v;
    if (!found) {
        vectors.push_back(VectorTrack{n, interpolation, {}});
        found = &vectors.back();
    }
    found->keys.push_back(VectorKey{time, value});
    sortByTime(found->keys);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string message) {
    events.push_back(ClipEvent{time, std::move(message)});
    sortByTime(events);
    return *this;
}

void AnimationClip::sortKeys() {
    for (auto& t : tracks)
        sortByTime(t.keys);
    for (auto& v : vectors)
        sortByTime(v.keys);
    sortByTime(events);
}

TransformOffset AnimationClip::sample(const ClipTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty())
        return {};
    size_t i = 0;
    float f = 0.0f;
    if (!locate(keys, time, track.interpolation, i, f))
        return toOffset(keys[i].position, keys[i].euler, keys[i].scale);
    const auto& a = keys[i];
    const auto& b = keys[i + 1];
    // Angles are mixed per axis before the quaternion is built, so 350 to 10 degrees passes
    // through 180 rather than through 0.
    return toOffset(glm::mix(a.position, b.position, f), glm::mix(a.euler, b.euler, f), glm::mix(a.scale, b.scale, f));
}

glm::vec3 AnimationClip::sample(const VectorTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty())
        return glm::vec3(0.0f);
    size_t i = 0;
    float f = 0.0f;
    if (!locate(keys, time, track.interpolation, i, f))
        return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, f);
}

} // namespace rm
