/*
 * Each frame turns the object PorS selects and resets the other to the identity rotation.
 */
#include "game/effects/RoundMovement.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>

void RoundMovement::update() {
    rm::GameObject* m = PorS ? primary.get() : secondary.get();
    rm::GameObject* r = PorS ? secondary.get() : primary.get();
    if (m) {
        rm::Quat from = m->transform().rotation();
        // A target 1.5 degrees ahead, of which slerp takes a share: smooth 3 at 1/60 s gives 0.05,
        // or 0.075 degrees. The clamp caps a long frame at the full 1.5.
        rm::Quat to = from * rm::angleAxis(-1.5f, axis);
        float t = std::clamp(smooth * engine().time().deltaTime(), 0.0f, 1.0f);
        m->transform().setRotation(glm::slerp(from, to, t));
    }
    if (r) r->transform().setRotation(rm::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void RoundMovement::describe(rm::Describer& d) const { d.field("PorS", PorS); }
