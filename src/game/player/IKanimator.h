#pragma once
// Pins a character's hands to two target points (a gun's grips) during the
// animator's inverse-kinematics pass. Off releases both hands at once; on,
// each hand with a target is pinned at full weight and a hand without one
// keeps whatever weights it had.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Animator;
}

class IKanimator : public rm::Component {
public:
    rm::Ref<rm::Animator> animator;
    bool ikActive = false;
    rm::Ref<rm::GameObject> LeftHandObj;
    rm::Ref<rm::GameObject> RightHandObj;

    void start() override;
    void onAnimatorIK(int layer) override;
    void describe(rm::Describer& d) const override;
};
