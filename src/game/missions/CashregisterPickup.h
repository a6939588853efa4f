#pragma once
// A cash register to collect: picking it up counts like an enemy down.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"

#include <string>

class CashregisterPickup : public rm::Component {
public:
    bool removeOnUse = true;
    rm::AudioClipPtr pickupSound;
    std::string grabHand;

    void awake() override;
    void PickUpItem();
    int soundsPlayed() const { return m_sounds; }

private:
    int m_sounds = 0;
};
