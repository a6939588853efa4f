#pragma once
// The land sliding past a moving train. The train stands still in the
// world (so the player, the riders on its roofs and the nav mesh need no
// carrying); the scenery moves back along -X at the speed the train's
// animator keys in its "speed" vector track. Wrapping pieces come round
// again ahead of the engine; passing ones (the station) fall behind for
// good. Death volumes beside the track arm once the train is under way.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {
class Animator;
class GameObject;
}  // namespace rm

class SceneryScroller : public rm::Component {
public:
    rm::Ref<rm::Animator> train;
    float wrapLength = 320.0f;  // wrapping pieces stay within +-wrapLength/2 of x 0
    std::vector<rm::Ref<rm::GameObject>> wrapping;
    std::vector<rm::Ref<rm::GameObject>> passing;
    std::vector<rm::Ref<rm::GameObject>> armOnDeparture;

    float speed() const;
    float travelled() const { return m_travelled; }
    bool departed() const { return m_armed; }

    void update() override;
    void describe(rm::Describer& d) const override;

private:
    float m_travelled = 0.0f;
    bool m_armed = false;
};
