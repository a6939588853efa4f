#include "platform/engine/anim/CriticalDamper.h"

#include <cmath>

namespace rm {

namespace {
constexpr float kMinSmoothTime = 1e-5f;
}

float CriticalDamper::step(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(dt > 0.0f))
        return current;
    if (!(smoothTime > kMinSmoothTime)) {
        velocity = 0.0f;
        return target;
    }
    // x(t) = (x0 + (v0 + w x0) t) e^-wt with x measured from the target.
    const double omega = 2.0 / smoothTime;
    const double x = double(current) - double(target);
    const double decay = std::exp(-omega * dt);
    const double carry = (double(velocity) + omega * x) * dt;
    velocity = float((double(velocity) - omega * carry) * decay);
    return float(double(target) + (x + carry) * decay);
}

} // namespace rm
