#pragma once
// A ladder's trigger: while the kit player body is inside, it is at the
// ladder, pulled to the ladder's upright axis at its own height, and climbs
// along `climbdirection` (down the rungs: forward input climbs up).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

class LadderVolume : public rm::Component {
public:
    rm::Vec3 climbdirection{0.0f, -1.0f, 0.0f};
    // Where the climber's back is kept, in this object's space (x, z).
    rm::Vec3 axisOffset{0.0f};

    void onTriggerEnter(const rm::Contact& c) override;
    void onTriggerStay(const rm::Contact& c) override;
    void onTriggerExit(const rm::Contact& c) override;
};
