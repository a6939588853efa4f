/*
 * Flashes the right muzzle when fireleft is set, otherwise the left one.
 */
#include "game/weapons/DualRevolvers.h"

void DualRevolvers::flashthemuzzle() {
    if (fireleft) startSequence(flash(muzzleRight, particlesmuzzleRight, FlashStyle::ParticleBurst));
    else startSequence(flash(muzzleLeft, particlesmuzzleLeft, FlashStyle::ParticleBurst));
}
