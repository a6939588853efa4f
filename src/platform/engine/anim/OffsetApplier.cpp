/*
 * Puts blended offsets on transforms and remembers what it added, so that the next call can take
 * it off first. An apply first drops the paths that left the blend, then for each remaining path
 * finds the target, undoes the old offset and adds the new one. Vector values touch no transform
 * and are only stored for lookup by name.
 */
#include "platform/engine/anim/OffsetApplier.h"

#include "platform/engine/core/GameObject.h"

#include <algorithm>

namespace rm {

// Removes only the part this class added. A position of 1.0 with offset 0.2 stands at 1.2; if
// other code then moves it to 1.5, undo leaves 1.3.
void OffsetApplier::undo(Applied& a) {
    GameObject* o = a.target.get();
    if (!o)
        return;
    Transform& t = o->transform();
    t.setLocalPosition(t.localPosition() - a.offset.position);
    // The offset was multiplied on the right, so its inverse must also go on the right to cancel
    // it.
    t.setLocalRotation(t.localRotation() * glm::inverse(a.offset.rotation));
    t.setLocalScale(a.baseScale);
    // With the offset reset, a second undo does not shift position or rotation again.
    a.offset = TransformOffset{};
}

void OffsetApplier::apply(GameObject& owner, const OffsetBlend& blend) {
    // Paths no clip drives any more go back to their own pose.
    for (auto it = m_applied.begin(); it != m_applied.end();) {
        TransformOffset unused;
        if (!blend.find(it->path, unused)) {
            undo(*it);
            it = m_applied.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < blend.size(); ++i) {
        const std::string& path = blend.path(i);
        auto it = std::find_if(m_applied.begin(), m_applied.end(), [&](const Applied& a) { return a.path == path; });
        if (it == m_applied.end()) {
            m_applied.push_back(Applied{path});
            it = m_applied.end() - 1;
        }
        Applied& a = *it;
        if (a.resolved && !a.target) {
            a.resolved = false; // the target went away; look again
            // The old offset went with the old object. Undoing it on a new target would shift a
            // transform that never had it.
            a.offset = TransformOffset{};
        }
        if (!a.resolved) {
            GameObject* found = path.empty() ? &owner : owner.findChild(path);
            // The entry stays unresolved, so the path is looked up again on the next apply and a
            // child created later is picked up.
            if (!found)
                continue;
            a.target = Ref<GameObject>(found);
            a.resolved = true;
            a.baseScale = found->transform().localScale();
        } else {
            undo(a);
        }
        const TransformOffset off = blend.offset(i);
        Transform& t = a.target->transform();
        // Read after the undo and before the new scale goes on, so this is the scale without the
        // clip.
        a.baseScale = t.localScale();
        t.setLocalPosition(t.localPosition() + off.position);
        t.setLocalRotation(t.localRotation() * off.rotation);
        t.setLocalScale(a.baseScale * off.scale);
        a.offset = off;
    }
    for (size_t i = 0; i < blend.vectorCount(); ++i) {
        const std::string& name = blend.vectorName(i);
        auto it = std::find_if(m_vectors.begin(), m_vectors.end(), [&](const Named& n) { return n.name == name; });
        if (it == m_vectors.end())
            m_vectors.push_back(Named{name, blend.vectorValue(i)});
        else
            it->value = blend.vectorValue(i);
    }
}

void OffsetApplier::clear() {
    for (auto& a : m_applied)
        undo(a);
    m_applied.clear();
    m_vectors.clear();
}

Vec3 OffsetApplier::vector(std::string_view name, Vec3 def) const {
    for (const auto& n : m_vectors)
        if (n.name == name)
            return n.value;
    return def;
}

bool OffsetApplier::hasVector(std::string_view name) const {
    return std::any_of(m_vectors.begin(), m_vectors.end(), [&](const Named& n) { return n.name == name; });
}

} // namespace rm
