#pragma once
// Weighted sum of the offsets that several clips give one frame.
//
// Each clip adds its sampled offsets with its weight. Where the weights on a
// path sum to less than one the rest is "no offset", so a clip fading out
// alone eases its transform back; where they sum to more they are
// normalised. Layers stack with `overlay`: a higher layer replaces the paths
// it animates, in proportion to its weight.

#include "platform/engine/anim/AnimationClip.h"

#include <string>
#include <vector>

namespace rm {

class OffsetBlend {
public:
    struct Entry {
        std::string path;
        float weight = 0.0f;
        glm::vec3 position{0.0f};
        glm::vec4 rotation{0.0f}; // summed quaternion components (w, x, y, z)
        glm::vec3 scale{0.0f};
    };
    struct VectorEntry {
        std::string name;
        float weight = 0.0f;
        glm::vec3 value{0.0f};
    };

    void clear();
    bool empty() const { return m_entries.empty() && m_vectors.empty(); }

    void add(const std::string& path, const TransformOffset& offset, float weight);
    void addVector(const std::string& name, glm::vec3 value, float weight);
    // Every track and vector of `clip` sampled at `time`.
    void addClip(const AnimationClip& clip, float time, float weight);

    // Lays `upper` over this blend with `weight` (0 keeps this, 1 replaces
    // the paths `upper` animates).
    void overlay(const OffsetBlend& upper, float weight);

    // The blended results.
    size_t size() const { return m_entries.size(); }
    const std::string& path(size_t i) const { return m_entries[i].path; }
    TransformOffset offset(size_t i) const;
    size_t vectorCount() const { return m_vectors.size(); }
    const std::string& vectorName(size_t i) const { return m_vectors[i].name; }
    glm::vec3 vectorValue(size_t i) const;
    // By name; false when nothing animates it.
    bool find(const std::string& path, TransformOffset& out) const;

private:
    Entry& entry(const std::string& path);
    VectorEntry& vectorEntry(const std::string& name);

    std::vector<Entry> m_entries;
    std::vector<VectorEntry> m_vectors;
};

} // namespace rm
