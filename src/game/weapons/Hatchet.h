#pragma once
// The hatchet: a melee weapon, swung and struck exactly as the other.

#include "game/weapons/MeleeWeapon.h"

class Hatchet : public MeleeWeapon {};
