#pragma once
// The bones of a character figure made of primitives.
//
// A figure is a tree of plain child objects, one per body part, named as
// below (".L" and ".R" for left and right); the renderer hangs meshes on
// them later and the pose code turns them. `build` makes a bare test figure
// of about 1.8 m standing on its root's origin and facing +Z, arms hanging;
// `find` binds to any figure with those names under a root.
//
//   Hips
//     Torso / Head
//     Torso / UpperArm.L / LowerArm.L / Hand.L   (and .R)
//     UpperLeg.L / LowerLeg.L / Foot.L           (and .R)

#include "platform/engine/core/Ref.h"

#include <array>
#include <string_view>

namespace rm {

class Engine;
class GameObject;
class Transform;

enum class FigureBone {
    Hips,
    Torso,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    Count
};

class FigureRig {
public:
    static constexpr size_t kBoneCount = size_t(FigureBone::Count);

    // The path of a bone below the figure's root ("Hips/Torso/Head").
    static std::string_view path(FigureBone bone);

    // A test figure of empty child objects under `root`.
    static FigureRig build(Engine& engine, GameObject& root);
    // Binds to the named children of `root`; missing bones stay empty.
    static FigureRig find(GameObject& root);

    GameObject* bone(FigureBone b) const { return m_bones[size_t(b)].get(); }
    Transform* transform(FigureBone b) const;
    void set(FigureBone b, GameObject* object) { m_bones[size_t(b)] = Ref<GameObject>(object); }
    // All bones present.
    bool complete() const;
    bool empty() const;

private:
    std::array<Ref<GameObject>, kBoneCount> m_bones{};
};

} // namespace rm
