/*
 * Creates the player's weapon objects and turns input into shots, reloads, switches and dynamite
 * throws. buildFrom() fills the slots, start() picks and shows the first weapon, and update() then
 * reads the input and aim components on the same object each frame. Weapon changes, off-hand
 * strikes and throws on release all go through switchWeapon(), which runs a timed sequence and
 * holds m_switching until it ends. While that flag is set, update() refreshes only the zoom
 * overlay, so input waits for the sequence to finish.
 */
#include "platform/shooter/WeaponSet.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/Dynamite.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/engine/prefs/PrefStore.h"

namespace rm {

// Entries are assigned by slot number and an empty slot keeps a null reference, so an index into
// `weapons` is the slot itself. Code that walks the list must therefore expect nulls.
void WeaponSet::buildFrom(const GunCatalog& catalog, GameObject* parent) {
    weapons.assign(GunCatalog::kSlotCount, Ref<FpsWeapon>());
    for (int slot = 0; slot < GunCatalog::kSlotCount; ++slot) {
        const GunSpec* gun = catalog.atSlot(slot);
        if (!gun) continue;
        GameObject* o = engine().createObject("Weapon" + std::to_string(slot) + "_" + gun->name,
                                              parent ? parent : &gameObject());
        auto* w = o->addComponent<FpsWeapon>();
        w->configure(*gun);
        // Built hidden; show() later activates the one weapon in hand.
        o->setActive(false);
        weapons[slot] = w;
    }
}

FpsWeapon* WeaponSet::weaponAt(int slot) const {
    if (slot < 0 || slot >= int(weapons.size())) return nullptr;
    return weapons[slot].get();
}

FpsWeapon* WeaponSet::currentWeapon() const { return weaponAt(m_current); }

void WeaponSet::start() {
    // An empty or out-of-range first slot leaves -1, for which weaponAt() returns null and show()
    // hides every weapon.
    m_current = weaponAt(firstWeapon) ? firstWeapon : -1;
    for (int i = 0; i < int(weapons.size()); ++i)
        if (FpsWeapon* w = weapons[i].get()) w->slot = i;
    show(m_current);
    PrefStore* store = PrefStore::active();
    grenades = store ? store->getInt("Grenades", 3) : 3;
    ShooterRules::of(engine()).weaponSetStart(*this);
}

void WeaponSet::show(int index) {
    for (int i = 0; i < int(weapons.size()); ++i)
        if (FpsWeapon* w = weapons[i].get()) w->gameObject().setActive(i == index);
}

// The overlay is its own object and only updateOverlay() would hide it, so it is put away here.
void WeaponSet::onDisable() {
    if (GameObject* o = zoomOverlay.get()) o->setActive(false);
}

bool WeaponSet::switchWeapon(int index, bool offhandThrow, bool offhandMelee) {
    if (m_switching) return false;
    // A throw needs no weapon in the slot, so it also works with m_current at -1.
    if (!offhandThrow && !weaponAt(index)) return false;
    if (!gameObject().activeInHierarchy()) return false;
    // Set before the sequence starts, so a second request is refused for the whole of switchTime.
    m_switching = true;
    startSequence(switchSequence(*this, index, offhandThrow, offhandMelee));
    return true;
}

Sequence WeaponSet::switchSequence(WeaponSet& set, int index, bool offhandThrow, bool offhandMelee) {
    float half = set.switchTime * 0.5f;
    // With switchTime at 0.5 the action falls at 0.25 s and the set is free again at 0.5 s.
    co_await waitSeconds(half);
    if (offhandThrow) {
        set.throwDynamite();
    } else if (offhandMelee) {
        if (FpsWeapon* melee = set.weaponAt(0)) {
            auto* player = set.gameObject().getComponent<FpsPlayer>();
            auto* hits = set.gameObject().getComponent<WeaponHitHandler>();
            GameObject* v = player ? player->viewObject() : nullptr;
            Transform& t = v ? v->transform() : set.transform();
            melee->tryFire(t.position(), t.forward(), false, hits);
        }
    } else {
        // Changed only at the midpoint: until then currentWeapon() still gives the old weapon.
        set.m_current = index;
        set.show(index);
    }
    co_await waitSeconds(half);
    set.m_switching = false;
    ++set.m_switches;
}

bool WeaponSet::pickAmmo(int rounds) {
    FpsWeapon* w = currentWeapon();
    if (!w || w->isMelee() || rounds <= 0) return false;
    w->gameObject().sendMessage("pickAmmo", rounds);
    return true;
}

bool WeaponSet::throwDynamite() {
    if (grenades <= 0) return false;
    --grenades;
    auto* player = gameObject().getComponent<FpsPlayer>();
    GameObject* v = player ? player->viewObject() : nullptr;
    Transform& t = v ? v->transform() : transform();
    GameObject* stick = engine().createObject("Dynamite");
    stick->transform().setPosition(t.position() + t.forward() * 0.5f);
    auto* d = stick->addComponent<Dynamite>();
    // Thrown along the view with an extra 3 upward, so a level throw still starts by rising.
    d->velocity = t.forward() * throwSpeed + kUp * 3.0f;
    // The height comes from the player's own transform, not from the view the stick leaves from.
    d->groundHeight = transform().position().y;
    d->thrower = &gameObject();
    ShooterRules::of(engine()).effectSpawned(*stick, "Dynamite");
    return true;
}

void WeaponSet::update() {
    auto* in = gameObject().getComponent<FpsInput>();
    auto* aim = gameObject().getComponent<FpsAim>();
    // Comes before the early return so the overlay stays correct during a switch or without input.
    updateOverlay();
    if (!in || !in->isActiveAndEnabled() || m_switching) return;
    // Dynamite goes on release, as the fuse is lit while held.
    bool held = in->grenade();
    // The release is the frame where the button was held last time and is up now. During a switch
    // m_grenadeWasHeld is left alone, so a release then is acted on in the first update
    // afterwards.
    if (m_grenadeWasHeld && !held && grenades > 0) switchWeapon(m_current, true, false);
    m_grenadeWasHeld = held;
    if (in->melee() && weaponAt(0)) {
        switchWeapon(m_current, false, true);
        return;
    }
    if (in->switchWeapon() && !switchCycle.empty()) {
        size_t i = 0;
        while (i < switchCycle.size() && switchCycle[i] != m_current) ++i;
        // Steps to the entry after the current slot and wraps: with a cycle of 1, 3, 7, slot 3
        // leads to 7 and slot 7 back to 1.
        int next = switchCycle[(i + 1) % switchCycle.size()];
        if (next != m_current && switchWeapon(next)) return;
    }
    FpsWeapon* w = currentWeapon();
    if (!w) return;
    if (in->reload()) w->startReload();
    if (in->fire()) {
        auto* player = gameObject().getComponent<FpsPlayer>();
        GameObject* v = player ? player->viewObject() : nullptr;
        Transform& t = v ? v->transform() : transform();
        w->tryFire(t.position(), t.forward(), aim && aim->zoomed(), gameObject().getComponent<WeaponHitHandler>());
    }
}

void WeaponSet::updateOverlay() {
    GameObject* o = zoomOverlay.get();
    if (!o) return;
    auto* aim = gameObject().getComponent<FpsAim>();
    FpsWeapon* w = currentWeapon();
    bool show = aim && aim->zoomed() && w && !w->gun().scope.empty();
    if (o->activeSelf() != show) o->setActive(show);
}

void WeaponSet::describe(Describer& d) const {
    d.field("current", m_current);
    d.field("firstWeapon", firstWeapon);
    d.field("switching", m_switching);
    d.field("grenades", grenades);
    d.field("zoomImage", zoomImage);
}

} // namespace rm
