#pragma once
// A blast: its sound at once, then 0.2 s later every collider within
// `radius` is pushed (when it has a rigid body) and hears "Damage" with
// `damage`, up through its parents. One hit per collider, so a figure with
// several colliders in reach is hurt once for each. Gone after 6 s.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class AudioSource;
}

class explosionForce : public rm::Component {
public:
    float radius = 5.0f;
    float power = 200.0f;
    float damage = 150.0f;
    rm::AudioClipPtr explodeSound;
    rm::Ref<rm::AudioSource> myaudio;

    void start() override;
    void describe(rm::Describer& d) const override;

    int collidersHit() const { return m_hit; }
    bool done() const { return m_done; }

private:
    int m_hit = 0;
    bool m_done = false;
    rm::Sequence explodeforce(float waitTime);
};
