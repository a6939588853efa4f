#pragma once
// A gun worked by hand between shots (bolt, lever, pump): the shot's clip
// plays out, then, if a cartridge is left, the cycling clip throws the
// case; after the emptying shot the action stays shut until the reload.
// The gun counts as busy while it cycles. Reloads go one cartridge at a
// time through `loadPass`: the pass's clip, the cartridge in at `before`
// of it, the rest of the clip.

#include "game/weapons/Firearm.h"

class CycledFirearm : public Firearm {
public:
    void fire() override;

protected:
    struct Cycling {
        bool fireAtAnimSpeed = false;  // the shot clip at `fireAnimSpeed`, else at 1
        bool reloadWhenEmptied = false;  // the emptying shot's clip ends in the reload
    };
    CycledFirearm(Variants v, Cycling c) : Firearm(v), m_cyclingStyle(c) {}

    virtual const std::string& cycleAnim() const = 0;
    virtual const rm::AudioClipPtr& cycleSound() const = 0;
    // The loading hand shows a cartridge through a pass (the pump's shell).
    virtual void cartridgeInHand(bool) {}

    bool animationPlaying() const override { return m_cycling || Firearm::animationPlaying(); }
    void onReadying() override;
    rm::Sequence loadPass(const std::string& clip, const rm::AudioClipPtr& sound, float before = 0.4f);

    bool m_cycling = false;
    int m_cycles = 0;

private:
    Cycling m_cyclingStyle;
    rm::Sequence cycledShot();
};
