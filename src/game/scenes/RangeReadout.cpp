/*
 * Copies the state of the weapon selector and the ray firer into the board's texts each frame. A
 * new shot is noticed by the firer's count differing from the one seen last.
 */
#include "game/scenes/RangeReadout.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/ui/Text.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <fmt/format.h>

void RangeReadout::update() {
    rm::KitWeaponSelector* s = selector.get();
    if (rm::KitRayFirer* f = firer.get(); f && f->shotsFired() != m_seenShots) {
        m_seenShots = f->shotsFired();
        const auto& shot = f->lastShot();
        m_hits += shot.hits;
        // With 3 of 8 rays hitting and the nearest at 12.34 this reads "Last shot 12.3 m, 3 of 8
        // hit".
        m_shot = shot.hits > 0 ? fmt::format("Last shot {:.1f} m, {} of {} hit", shot.nearest, shot.hits, shot.rays)
                               : fmt::format("Last shot missed ({} of {})", shot.hits, shot.rays);
    }
    if (rm::Text* t = ammoText.get(); t && s) t->text = s->readoutText();
    if (rm::Text* t = shotText.get()) t->text = m_shot;
    if (rm::Text* t = dynamiteText.get(); t && s) t->text = "Dynamite " + std::to_string(s->grenades);
    if (rm::Text* t = gunText.get(); t && s) {
        const int slot = s->currentSlot();
        // A slot below 0 or past the list blanks the name.
        t->text = slot >= 0 && slot < int(gunNames.size()) ? gunNames[size_t(slot)] : "";
    }
}

void RangeReadout::describe(rm::Describer& d) const {
    d.field("shot", m_shot);
    d.field("hits", m_hits);
}
