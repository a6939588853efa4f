#pragma once
// Analytic two-bone inverse kinematics (shoulder-elbow-hand, hip-knee-foot).
//
// Works on world positions only: given the three joints, a target for the
// end and a hint point the middle joint should bend toward, it returns the
// world rotations to apply to the upper bone and then to the lower bone.
// Bone lengths never change: a target out of reach leaves the chain
// pointing straight at it, one too close folds it as far as it goes.

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rm {

class TwoBoneIk {
public:
    struct Result {
        glm::quat upper{1.0f, 0.0f, 0.0f, 0.0f}; // pre-multiply the upper bone's world rotation
        glm::quat lower{1.0f, 0.0f, 0.0f, 0.0f}; // then the lower bone's (after the upper moved)
        glm::vec3 mid{0.0f};                     // where the middle joint ends up
        glm::vec3 end{0.0f};                     // where the end joint ends up
        bool reachable = false;
    };

    static Result solve(glm::vec3 root, glm::vec3 mid, glm::vec3 end, glm::vec3 target, glm::vec3 hint);

    // Shortest rotation taking direction a onto direction b.
    static glm::quat fromTo(glm::vec3 a, glm::vec3 b);
};

} // namespace rm
