/*
 * Gathers weighted offsets by path and vectors by name, and turns each sum into a result only when
 * it is read. Adding keeps raw sums; offset and vectorValue then normalise them or fill up the
 * missing weight. An overlay works on the read results of both blends and writes finished entries
 * of weight one back into this one. Clear empties both lists for the next frame.
 */
#include "platform/engine/anim/OffsetBlend.h"

#include <cmath>

namespace rm {

namespace {

// Puts w first, the order of the glm::quat constructor, so v.x in asQuat is w again.
glm::vec4 asVec4(const glm::quat& q) {
    return glm::vec4(q.w, q.x, q.y, q.z);
}

glm::quat asQuat(const glm::vec4& v) {
    const float len = glm::length(v);
    // A sum this short has no usable direction, and dividing by its length could give infinities
    // or NaN, so the result is no rotation.
    if (!(len > 1e-8f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quat(v.x / len, v.y / len, v.z / len, v.w / len);
}

} // namespace

void OffsetBlend::clear() {
    m_entries.clear();
    m_vectors.clear();
}

// The reference points into the vector and holds only until another entry is added.
OffsetBlend::Entry& OffsetBlend::entry(const std::string& path) {
    for (auto& e : m_entries)
        if (e.path == path)
            return e;
    m_entries.push_back(Entry{path});
    return m_entries.back();
}

OffsetBlend::VectorEntry& OffsetBlend::vectorEntry(const std::string& name) {
    for (auto& e : m_vectors)
        if (e.name == name)
            return e;
    m_vectors.push_back(VectorEntry{name});
    return m_vectors.back();
}

void OffsetBlend::add(const std::string& path, const TransformOffset& offset, float weight) {
    if (!(weight > 0.0f))
        return;
    auto& e = entry(path);
    glm::vec4 q = asVec4(offset.rotation);
    // Keep every quaternion in one hemisphere so opposite signs do not cancel.
    if (glm::dot(q, e.rotation) < 0.0f)
        q = -q;
    e.weight += weight;
    e.position += offset.position * weight;
    e.rotation += q * weight;
    e.scale += offset.scale * weight;
}

void OffsetBlend::addVector(const std::string& name, glm::vec3 value, float weight) {
    if (!(weight > 0.0f))
        return;
    auto& e = vectorEntry(name);
    e.weight += weight;
    e.value += value * weight;
}

void OffsetBlend::addClip(const AnimationClip& clip, float time, float weight) {
    for (const auto& t : clip.tracks)
        add(t.path, AnimationClip::sample(t, time), weight);
    for (const auto& v : clip.vectors)
        addVector(v.name, AnimationClip::sample(v, time), weight);
}

TransformOffset OffsetBlend::offset(size_t i) const {
    const Entry& e = m_entries[i];
    TransformOffset out;
    if (!(e.weight > 0.0f))
        return out;
    // Two clips at weight 1 with positions 2 and 4 sum to 6 over weight 2, giving 3. The rotation
    // needs no division because asQuat normalises it.
    if (e.weight >= 1.0f) {
        out.position = e.position / e.weight;
        out.rotation = asQuat(e.rotation);
        out.scale = e.scale / e.weight;
        return out;
    }
    // The missing weight is the identity offset.
    const float rest = 1.0f - e.weight;
    glm::vec4 identity(1.0f, 0.0f, 0.0f, 0.0f);
    // The first quaternion added keeps its own sign, so the sum may lie opposite to the identity.
    // Mixing them unaligned would cancel instead of easing.
    if (glm::dot(identity, e.rotation) < 0.0f)
        identity = -identity;
    // The position sum needs no filling, as no offset is zero. Scale rests at 1 instead: a scale
    // of 2 at weight 0.25 gives 0.5 + 0.75 = 1.25.
    out.position = e.position;
    out.rotation = asQuat(e.rotation + identity * rest);
    out.scale = e.scale + glm::vec3(rest);
    return out;
}

glm::vec3 OffsetBlend::vectorValue(size_t i) const {
    const VectorEntry& e = m_vectors[i];
    if (!(e.weight > 0.0f))
        return glm::vec3(0.0f);
    // Below full weight the plain sum already eases toward zero: a value of 4 at weight 0.25 reads
    // as 1.
    return e.weight >= 1.0f ? e.value / e.weight : e.value;
}

bool OffsetBlend::find(const std::string& path, TransformOffset& out) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].path == path) {
            out = offset(i);
            return true;
        }
    return false;
}

void OffsetBlend::overlay(const OffsetBlend& upper, float weight) {
    if (!(weight > 0.0f))
        return;
    const float w = weight > 1.0f ? 1.0f : weight;
    for (size_t i = 0; i < upper.size(); ++i) {
        const TransformOffset top = upper.offset(i);
        TransformOffset below;
        // A path this blend lacks leaves below at the default offset, so the upper layer fades in
        // from there.
        find(upper.path(i), below);
        Entry& e = entry(upper.path(i));
        glm::vec4 a = asVec4(below.rotation);
        glm::vec4 b = asVec4(top.rotation);
        if (glm::dot(a, b) < 0.0f)
            b = -b;
        // Weight one makes offset read the mix back without scaling it: 2 below and 6 on top at w
        // 0.25 give 3. A later add on this path would be averaged with that result.
        e.weight = 1.0f;
        e.position = glm::mix(below.position, top.position, w);
        e.rotation = glm::mix(a, b, w);
        e.scale = glm::mix(below.scale, top.scale, w);
    }
    for (size_t i = 0; i < upper.vectorCount(); ++i) {
        // A vector missing here counts as zero, so it eases in from zero with the layer's weight.
        glm::vec3 below(0.0f);
        for (size_t j = 0; j < m_vectors.size(); ++j)
            if (m_vectors[j].name == upper.vectorName(i))
                below = vectorValue(j);
        VectorEntry& e = vectorEntry(upper.vectorName(i));
        e.weight = 1.0f;
        e.value = glm::mix(below, upper.vectorValue(i), w);
    }
}

} // namespace rm
