#pragma once
// An outlaw who gallops beside the train and leaps onto it. His horse keeps
// pace while he rides (the train and everything beside it stand still in the
// world; the land moves); once his wave is on, he waits `boardDelay`
// seconds and jumps in an arc to `boardAt`; the riderless horse drops
// back and is gone. A rider shot out of the saddle never jumps.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace rm { class GameObject; }
class SceneryScroller;

class RiderJump : public rm::Component {
public:
    enum class Phase { Riding, Jumping, Aboard, Fallen };

    rm::Vec3 boardAt{0.0f};
    float boardDelay = 2.0f;
    float jumpTime = 0.9f;
    rm::Ref<rm::GameObject> horse;
    rm::Ref<SceneryScroller> scenery;

    Phase phase() const { return m_phase; }

    void start() override;
    void update() override;
    void describe(rm::Describer& d) const override;

private:
    bool alive() const;
    void gallop(float t);

    Phase m_phase = Phase::Riding;
    float m_clock = 0.0f;
    rm::Vec3 m_from{0.0f};
    rm::Vec3 m_horseHome{0.0f};
    float m_horseBack = 0.0f;
};
