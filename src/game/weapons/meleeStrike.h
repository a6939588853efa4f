#pragma once
// The quick blow a gun hands the hands to on "melee": the object shows its
// blade, plays its default clip (whose length is the hand-off) and 0.3 s in
// strikes once through the ray firer with its own reach and damage, then
// gives the firer back the gun's settings.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class AudioSource;
}

class meleeStrike : public rm::Component {
public:
    rm::Ref<rm::GameObject> rayfirer;
    rm::Ref<rm::AudioSource> myAudioSource;
    rm::AudioClipPtr swingSound;
    float damage = 50.0f;
    float range = 2.0f;
    float force = 300.0f;
    float strikeDelay = 0.3f;

    void awake() override;
    void describe(rm::Describer& d) const override;

    void melee();
    int strikes() const { return m_strikes; }

private:
    int m_strikes = 0;
    rm::Sequence strikeLater(float wait);
};
