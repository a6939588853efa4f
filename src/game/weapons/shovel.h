#pragma once
// The shovel: a melee weapon, swung and struck exactly as the other.

#include "game/weapons/MeleeWeapon.h"

class shovel : public MeleeWeapon {};
