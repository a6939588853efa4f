#include "game/scenes/PlayerView.h"

#include "game/frontend/DesktopSettings.h"
#include "game/missions/HudModel.h"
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
    m_holds.assign(models.size(), Hold{});
    for (size_t i = 0; i < models.size(); ++i)
        if (GameObject* m = models[i].get()) {
            Hold& h = m_holds[i];
            h.hip = m->transform().localPosition();
            h.hipTurn = m->transform().localRotation();
            if (GameObject* s = m->findChild("Sight")) {
                h.sights = true;
                h.sight = s->transform().localPosition();
            }
            h.stock = m->findChild("Stock");
        }
}

void PlayerView::raiseToTheEye() {
    WeaponSet* ws = weapons.get();
    FpsAim* a = aim.get();
    const FpsWeapon* current = ws ? ws->currentWeapon() : nullptr;
    const Camera* lens = weaponCamera ? weaponCamera->getComponent<Camera>() : nullptr;
    for (size_t i = 0; i < m_holds.size() && i < models.size(); ++i) {
        GameObject* m = models[i].get();
        Hold& h = m_holds[i];
        if (!m) continue;
        // Up with the aim's zoom, so the sights settle as the view does.
        float k = 0.0f;
        const FpsWeapon* w = ws && i < ws->weapons.size() ? ws->weapons[i].get() : nullptr;
        if (h.sights && a && w && w == current && isOpenSight(w->gun().scope)) {
            const float span = a->normalFov - w->gun().zoomFov;
            k = span > 0.01f ? std::clamp((a->normalFov - a->fieldOfView()) / span, 0.0f, 1.0f) : (a->zoomed() ? 1.0f : 0.0f);
        }
        const float drop = lens ? lens->uprightDrop(h.hip.z) : 0.0f;
        if (k == h.raised && drop == h.dropped) continue;
        h.raised = k;
        h.dropped = drop;
        const Vec3 hip = h.hip - Vec3(0.0f, drop, 0.0f);
        const Vec3 aimed = Vec3(0.0f, 0.0f, eyeRelief) - h.sight;
        m->transform().setLocalPosition(glm::mix(hip, aimed, k));
        m->transform().setLocalRotation(glm::slerp(h.hipTurn, Quat(1.0f, 0.0f, 0.0f, 0.0f), k));
        // The stock and the hand on it go under the cheek at the eye: so near, they
        // would fill the view's lower half, and an upright view's to the bottom edge.
        if (GameObject* s = h.stock.get()) s->setActive(k < 0.9f);
    }
}

void PlayerView::lateUpdate() {
    if (Camera* c = camera.get())
        if (FpsAim* a = aim.get()) c->fieldOfView = a->fieldOfView();
    raiseToTheEye();
    if (GameObject* w = weaponCamera.get()) {
        // Open sights are the gun's own: it stays in view, aimed down them.
        const bool scoped = scopeOverlay && scopeOverlay->activeInHierarchy() && weapons && !isOpenSight(weapons->zoomImage);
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
            // A puff from the muzzle where it is; none with the gun up at the eye, where it
            // would hang over the point of aim.
            const bool raised = i < m_holds.size() && m_holds[i].raised > 0.5f;
            if (rm::ParticleSystem* p = smoke.get(); p && !raised) {
                if (GameObject* f = flashes[i].get()) p->transform().setPosition(f->transform().position());
                p->emit();
            }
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
