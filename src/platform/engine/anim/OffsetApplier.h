#pragma once
// Lays a frame's blended clip offsets onto real transforms.
//
// Each frame the offset applied last frame is taken off and the new one put
// on, so whatever else moves the transform (a gun easing between its aim and
// hip poses) keeps working underneath the animation. Position and rotation
// are local and additive; scale is restored to what it was before the clip
// touched it, since a keyed scale of 0 could not be divided back out.

#include "platform/engine/anim/OffsetBlend.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class GameObject;

class OffsetApplier {
public:
    // Paths are looked up below `owner` ("" is owner itself); missing ones are skipped.
    void apply(GameObject& owner, const OffsetBlend& blend);
    // Takes every applied offset off again.
    void clear();

    // The last value of a clip's vector track; `def` when no clip drives it.
    Vec3 vector(std::string_view name, Vec3 def = Vec3(0.0f)) const;
    bool hasVector(std::string_view name) const;

private:
    struct Applied {
        std::string path;
        Ref<GameObject> target;
        TransformOffset offset;
        Vec3 baseScale{1.0f};
        bool resolved = false;
    };
    struct Named {
        std::string name;
        Vec3 value{0.0f};
    };

    static void undo(Applied& a);

    std::vector<Applied> m_applied;
    std::vector<Named> m_vectors;
};

} // namespace rm
