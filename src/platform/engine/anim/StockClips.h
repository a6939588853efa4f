#pragma once
// Ready-made keyed clips for first-person weapons and small UI pulses.
//
// Data files give a gun only its clip names and lengths; these build the
// motion to go with them, so a gun kicks, dips for a reload and comes up
// when readied without hand-keyed clips. Offsets are in the weapon model's
// local space: +Z out toward the muzzle, +Y up; a positive pitch tips the
// muzzle down. Every clip starts and ends at no offset unless named
// otherwise, so holding its end pose leaves the gun where its owner put it.

#include "platform/engine/anim/AnimationClip.h"

#include <string>

namespace rm {

class StockClips {
public:
    // Back, up and muzzle climb, peaking early and settling by the end.
    static AnimationClip kick(std::string name, float length, float back = 0.06f, float up = 0.015f,
                              float climbDegrees = 6.0f);
    // Down and rolled for most of the clip, for reloads.
    static AnimationClip reloadDip(std::string name, float length, float depth = 0.18f, float rollDegrees = 25.0f,
                                   float pitchDegrees = 20.0f);
    // From below, muzzle down, up into place (readying).
    static AnimationClip raise(std::string name, float length, float depth = 0.3f, float pitchDegrees = 40.0f);
    // The reverse of raise; ends below and holds there (holstering).
    static AnimationClip lower(std::string name, float length, float depth = 0.3f, float pitchDegrees = 40.0f);
    // Wind up, strike across and down, recover (melee).
    static AnimationClip swing(std::string name, float length);
    // A looping scale beat, as a heart icon's pump.
    static AnimationClip pulse(std::string name, float length, float scale = 1.2f);
};

} // namespace rm
