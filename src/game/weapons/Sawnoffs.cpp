/*
 * Picks the muzzle for each shot from the cartridge count, which PairedFirearm::fire() lowers only
 * after the flash; a count of 1, or one above 4, takes left 2.
 */
#include "game/weapons/Sawnoffs.h"

void Sawnoffs::flashthemuzzle() {
    // By the count before this shot.
    switch (currentammo) {
    case 4: startSequence(flash(muzzleRight1, muzzlesmokeright1, FlashStyle::ParticleBurst)); break;
    case 3: startSequence(flash(muzzleLeft1, muzzlesmokeleft1, FlashStyle::ParticleBurst)); break;
    case 2: startSequence(flash(muzzleRight2, muzzlesmokeright2, FlashStyle::ParticleBurst)); break;
    default: startSequence(flash(muzzleLeft2, muzzlesmokeleft2, FlashStyle::ParticleBurst)); break;
    }
}
