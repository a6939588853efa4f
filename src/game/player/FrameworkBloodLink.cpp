/*
 * Compares the player's hit points with those of the previous frame and feeds the loss to the
 * blood screen.
 */
#include "game/player/FrameworkBloodLink.h"

#include "game/effects/BloodScreen.h"
#include "platform/engine/core/Math.h"
#include "platform/shooter/FpsPlayer.h"

#include <algorithm>

void FrameworkBloodLink::update() {
    rm::FpsPlayer* p = player.get();
    BloodScreen* b = blood.get();
    if (!p || !b) return;
    const float hp = p->hitPoints();
    const float max = p->maxHitPoints > 0.0f ? p->maxHitPoints : rm::FpsPlayer::kFullHitPoints;
    // A drop from 80 to 60 adds 20 / 80 = 0.25. The initial -1 makes the first frame record only,
    // and the test keeps the divisor above zero.
    if (m_last > 0.0f && hp < m_last) b->blendamount += rm::clamp01((m_last - hp) / m_last);
    m_last = hp;
    b->blendamount = std::max(b->blendamount, (max - std::max(hp, 0.0f)) / max);
}
