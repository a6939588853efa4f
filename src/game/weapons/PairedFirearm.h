#pragma once
// A gun in each hand fired in turn, gun 1 first: each shot plays on its
// own gun's sound source and clip, then the turn passes. Where the pair
// throws a case per shot, the case is sent off before the flash (which gun
// threw it is read when the case delay ends).

#include "game/weapons/Firearm.h"

class PairedFirearm : public Firearm {
public:
    rm::Ref<rm::AudioSource> fireAudioSource1, fireAudioSource2;
    std::string fireAnim1 = "fire1", fireAnim2 = "fire2";
    bool fireleft = false;

    void fire() override;

protected:
    explicit PairedFirearm(Variants v) : Firearm(v) {}
    void onReadying() override;
};
