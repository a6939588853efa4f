#include "game/scenes/PlayerView.h"

#include "game/frontend/DesktopSettings.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/WeaponSet.h"

#include <algorithm>

using namespace rm;

void PlayerView::start() {
    if (FpsAim* a = aim.get()) a->normalFov = DesktopSettings::current().fieldOfView;
    for (auto& f : flashes)
        if (GameObject* o = f.get()) o->setActive(false);
}

void PlayerView::lateUpdate() {
    if (Camera* c = camera.get())
        if (FpsAim* a = aim.get()) c->fieldOfView = a->fieldOfView();
    if (GameObject* w = weaponCamera.get()) {
        const bool scoped = scopeOverlay && scopeOverlay->activeInHierarchy();
        const bool down = scoped || (player && player->isDead());
        if (w->activeSelf() == down) w->setActive(!down);
    }

    WeaponSet* ws = weapons.get();
    if (!ws) return;
    m_shots.resize(ws->weapons.size(), 0);
    for (size_t i = 0; i < ws->weapons.size(); ++i) {
        FpsWeapon* w = ws->weapons[i].get();
        if (!w || w->shotsFired() == m_shots[i]) continue;
        m_shots[i] = w->shotsFired();
        // Melee swings count as shots too; only guns have a flash.
        if (i < flashes.size() && flashes[i]) {
            m_flashSlot = int(i);
            m_flashLeft = flashTime;
            ++m_flashesShown;
            if (rm::ParticleSystem* p = smoke.get()) p->emit();
        }
    }
    m_flashLeft = std::max(0.0f, m_flashLeft - engine().time().deltaTime());
    for (size_t i = 0; i < flashes.size(); ++i)
        if (GameObject* o = flashes[i].get()) {
            const bool on = int(i) == m_flashSlot && m_flashLeft > 0.0f;
            if (o->activeSelf() != on) o->setActive(on);
        }
    if (Light* l = flashLight.get()) l->intensity = m_flashLeft > 0.0f ? 3.0f : 0.0f;
}

void PlayerView::describe(Describer& d) const {
    if (Camera* c = camera.get()) d.field("fieldOfView", double(c->fieldOfView));
    d.field("weaponCamera", weaponCamera && weaponCamera->activeSelf());
    d.field("flashes", m_flashesShown);
}
