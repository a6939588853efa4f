/*
 * Fades a HUD object through its canvas group: onEnable restarts the clock, and update lowers the
 * alpha until the time is up and the object goes off.
 */
#include "game/missions/HudFlash.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>

void HudFlash::onEnable() {
    m_elapsed = 0.0f;
    setAlpha(1.0f);
}

void HudFlash::update() {
    m_elapsed += engine().time().unscaledDeltaTime();
    if (m_elapsed >= time) {
        gameObject().setActive(false);
        return;
    }
    // Squared, the fade is quick at first: with time 0.6, 0.3 s in, k is 0.5 and the alpha 0.25.
    const float k = 1.0f - m_elapsed / std::max(time, 1e-3f);
    setAlpha(k * k);
}

void HudFlash::setAlpha(float a) {
    auto* group = gameObject().getComponent<rm::CanvasGroup>();
    if (!group) group = gameObject().addComponent<rm::CanvasGroup>();
    group->alpha = a;
}

void HudFlash::describe(rm::Describer& d) const { d.field("elapsed", double(m_elapsed)); }
