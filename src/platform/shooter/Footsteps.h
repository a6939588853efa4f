#pragma once
// A walker's footsteps: one step each time it has covered a stride on the
// ground, so the cadence follows its speed (a stride grows from 0.6 m at a
// stroll to 1.2 m at a sprint), and nothing while it stands, falls or is dead.
//
// The speed is the player's motor velocity when the object has an FpsMotor
// (so a train carrying the player does not walk him), else its character
// controller's, else the ground distance its transform moved, in the air (rising or falling fast, as in
// a leap aboard the train) making no steps. Each step is sent to the object as
// the message "playfootsound"; when nothing there takes it, the step is a take
// of "footstep" at the feet, placed in the world; takes and pitch come from
// the component's own generator, never the game's, so sound leaves the game's
// dice alone. Steps are counted with or without audio; they are heard (and
// sent) only with it.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Random.h"

namespace rm {

class Footsteps : public Component {
public:
    float minSpeed = 0.5f;  // m/s below which a walker stands
    float volume = 0.6f;    // full within 2 m of the listener

    // Metres between two footfalls at `speed` m/s.
    static float stride(float speed);

    void start() override;
    void update() override;

    int steps() const { return m_steps; }
    double lastStepAt() const { return m_lastStepAt; }
    void describe(Describer& d) const override;

private:
    Random m_random{1};
    Vec3 m_last{0.0f};
    float m_travelled = 0.0f;
    float m_sinceAirborne = 1.0f;
    bool m_moving = false;
    int m_steps = 0;
    int m_lastTake = -1;
    double m_lastStepAt = -1.0;

    void step();
};

} // namespace rm
