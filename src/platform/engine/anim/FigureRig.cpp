/*
 * Describes a figure as a fixed table of bones and uses it either to create the objects under a
 * root or to find existing ones by path. Both ways fill a rig in table order, and that order must
 * match FigureBone because the enum value is the index. A bone that is not found stays empty in
 * the rig, so callers test a single bone for null or ask complete and empty about the whole.
 */
#include "platform/engine/anim/FigureRig.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace rm {

namespace {

// A parent's row must come before its children's rows, since build reads the parent object from
// the bones it has already made.
struct BoneLayout {
    const char* path;
    int parent; // index into the table, -1 for the root
    Vec3 local; // offset from the parent bone, metres
};

// Hips stand 1 m up; legs of 0.45 + 0.45 put the feet 5 cm above ground,
// the ankle pivots. Arms are 0.3 + 0.28 from the shoulder.
const BoneLayout kBones[FigureRig::kBoneCount] = {
    {"Hips", -1, {0.0f, 1.0f, 0.0f}},
    {"Hips/Torso", 0, {0.0f, 0.1f, 0.0f}},
    {"Hips/Torso/Head", 1, {0.0f, 0.55f, 0.0f}},
    {"Hips/Torso/UpperArm.L", 1, {-0.22f, 0.45f, 0.0f}},
    {"Hips/Torso/UpperArm.L/LowerArm.L", 3, {0.0f, -0.3f, 0.0f}},
    {"Hips/Torso/UpperArm.L/LowerArm.L/Hand.L", 4, {0.0f, -0.28f, 0.0f}},
    {"Hips/Torso/UpperArm.R", 1, {0.22f, 0.45f, 0.0f}},
    {"Hips/Torso/UpperArm.R/LowerArm.R", 6, {0.0f, -0.3f, 0.0f}},
    {"Hips/Torso/UpperArm.R/LowerArm.R/Hand.R", 7, {0.0f, -0.28f, 0.0f}},
    {"Hips/UpperLeg.L", 0, {-0.1f, -0.05f, 0.0f}},
    {"Hips/UpperLeg.L/LowerLeg.L", 9, {0.0f, -0.45f, 0.0f}},
    {"Hips/UpperLeg.L/LowerLeg.L/Foot.L", 10, {0.0f, -0.45f, 0.0f}},
    {"Hips/UpperLeg.R", 0, {0.1f, -0.05f, 0.0f}},
    {"Hips/UpperLeg.R/LowerLeg.R", 12, {0.0f, -0.45f, 0.0f}},
    {"Hips/UpperLeg.R/LowerLeg.R/Foot.R", 13, {0.0f, -0.45f, 0.0f}},
};

// "Hips/Torso/Head" gives "Head", and a path without a slash is returned whole.
std::string_view leafName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// Count and other values past the table give an empty view.
std::string_view FigureRig::path(FigureBone bone) {
    const size_t i = size_t(bone);
    return i < kBoneCount ? kBones[i].path : std::string_view();
}

FigureRig FigureRig::build(Engine& engine, GameObject& root) {
    FigureRig rig;
    for (size_t i = 0; i < kBoneCount; ++i) {
        // Hand.L has parent 4, so it goes under the LowerArm.L object made one pass earlier; -1
        // hangs the bone on the root itself.
        GameObject* parent = kBones[i].parent < 0 ? &root : rig.m_bones[size_t(kBones[i].parent)].get();
        GameObject* o = engine.createObject(std::string(leafName(kBones[i].path)), parent);
        o->transform().setLocalPosition(kBones[i].local);
        rig.m_bones[i] = Ref<GameObject>(o);
    }
    return rig;
}

FigureRig FigureRig::find(GameObject& root) {
    FigureRig rig;
    for (size_t i = 0; i < kBoneCount; ++i)
        rig.m_bones[i] = Ref<GameObject>(root.findChild(kBones[i].path));
    return rig;
}

Transform* FigureRig::transform(FigureBone b) const {
    GameObject* o = bone(b);
    return o ? &o->transform() : nullptr;
}

bool FigureRig::complete() const {
    for (const auto& b : m_bones)
        if (!b)
            return false;
    return true;
}

bool FigureRig::empty() const {
    for (const auto& b : m_bones)
        if (b)
            return false;
    return true;
}

} // namespace rm
