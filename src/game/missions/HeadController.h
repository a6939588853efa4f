#pragma once
// A character's footsteps, played from its walk animation's events: a
// random clip other than the one before, at a random pitch.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm { class AudioSource; }

class HeadController : public rm::Component {
public:
    rm::Ref<rm::AudioSource> footaudiosource;
    std::vector<rm::AudioClipPtr> footnormal;

    void awake() override;
    void playfootsound();
    const rm::AudioClipPtr& lastPlayed() const { return m_last; }

private:
    rm::AudioClipPtr m_last;
};
