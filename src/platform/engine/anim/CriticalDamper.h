#pragma once
// Critically damped smoothing of one value toward a target.
//
// A spring with no overshoot from rest: after `smoothTime` seconds about 60 %
// of the gap is closed, after three about 98 %. The step is the exact
// solution of the spring over `dt`, so ten steps of 0.1 s land where one
// step of 1 s does; callers may pass a time step of their own choosing
// (the player feeds its animators a fixed 0.8) and results stay repeatable.

namespace rm {

class CriticalDamper {
public:
    // Moves `current` toward `target` over `dt` seconds; `velocity` carries the
    // spring's speed between calls. smoothTime <= 0 snaps to the target; dt <= 0
    // changes nothing.
    static float step(float current, float target, float& velocity, float smoothTime, float dt);
};

} // namespace rm
