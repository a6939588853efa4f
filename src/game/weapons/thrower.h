#pragma once
// The hand that throws the dynamite: on "throwstuff" it spends one stick
// from the selector, plays the throw and, `ejectdelay` later, launches a
// copy of the projectile forward and a little up. A throw while one is
// still in the air of the animation, or with no sticks left, is nothing.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/weaponkit/KitPrefab.h"

namespace rm {
class AudioSource;
class KitWeaponSelector;
class LegacyAnimation;
} // namespace rm

class thrower : public rm::Component {
public:
    float throwforce = 200.0f;
    float ejectdelay = 1.0f;
    rm::KitPrefab projectile;
    rm::AudioClipPtr throwSound;
    rm::Ref<rm::AudioSource> myAudioSource;
    rm::Ref<rm::GameObject> player;
    rm::KitWeaponSelector* inventory = nullptr;
    rm::LegacyAnimation* myanimation = nullptr;

    void awake() override;
    // Put away at the end of the hand-off, often on the frame its clip would end:
    // the next throw must not find it still playing.
    void onDisable() override;
    void throwstuff();
    void describe(rm::Describer& d) const override;

    int thrown() const { return m_thrown; }
    int launched() const { return m_launched; }

private:
    int m_thrown = 0;
    int m_launched = 0;
    rm::Sequence throwprojectile(float waitTime);
};
