#pragma once
// A character's footsteps, played from its walk's footfalls (the message
// "playfootsound", which Footsteps sends at each step): a random clip other
// than the one before, at a random pitch. The dice are its own, seeded by
// the character's name, so sound never moves the game's random stream.
//
// A sprint's steps come closer than a step lasts, so the feet have two
// sources: a step starts on one that is free (the other one first), or on
// the one whose step began longer ago, and never cuts the step before it.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm { class AudioSource; }

class HeadController : public rm::Component {
public:
    rm::Ref<rm::AudioSource> footaudiosource;
    rm::Ref<rm::AudioSource> otherfootsource;  // may be empty: every step on the one
    std::vector<rm::AudioClipPtr> footnormal;

    void awake() override;
    void playfootsound();
    const rm::AudioClipPtr& lastPlayed() const { return m_last; }

private:
    rm::Random m_random{1};
    rm::AudioClipPtr m_last;
    bool m_lastOnOther = true;  // so the first step is on footaudiosource
};
