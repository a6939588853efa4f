#pragma once
// One weapon of the framework weapon set, driven by its entry of
// data/guns.json: damage per ray, rays per shot and their spread, range,
// fire interval, clip and reserve, reload time, zoom. The weapon set owns
// when it fires; the weapon keeps its rounds and its own reload.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/shooter/GunCatalog.h"

namespace rm {

class WeaponHitHandler;

class FpsWeapon : public Component {
public:
    // The weapon number: its index in the set's order.
    int slot = 0;

    void configure(const GunSpec& gun);
    const GunSpec& gun() const { return m_spec; }

    void awake() override;
    void update() override;
    void onDisable() override;

    int clip() const { return m_clip; }
    int reserve() const { return m_reserve; }
    bool reloading() const { return m_reloading; }
    bool isMelee() const { return m_spec.category == GunCategory::Melee; }
    bool ready() const;
    // Fires from `origin` along `forward`; false when it could not.
    bool tryFire(const Vec3& origin, const Vec3& forward, bool zoomed, WeaponHitHandler* hits);
    // False when no reload is needed or possible.
    bool startReload();
    // Rounds into the reserve ("pickAmmo"); a dry gun reloads on the next frame.
    void addAmmo(int rounds);
    int shotsFired() const { return m_shots; }

    void describe(Describer& d) const override;

private:
    GunSpec m_spec;
    int m_clip = 0;
    int m_reserve = 0;
    double m_nextFire = 0.0;
    bool m_reloading = false;
    bool m_reloadAfterPickup = false;
    uint64_t m_reloadSeq = 0;
    int m_shots = 0;

    void setAimReload(bool on);
    static Sequence reloadSequence(FpsWeapon& w);
};

} // namespace rm
