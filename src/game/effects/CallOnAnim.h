#pragma once
// Hooks for animation events: fire1 / fire2 set the animator's "FireState"
// to 1 / 0, playViedeo plays the sound. The clip's events call them by name.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Animator;
class AudioSource;
}

class CallOnAnim : public rm::Component {
public:
    rm::Ref<rm::AudioSource> soundClip;
    rm::Ref<rm::Animator> ourAnimator;

    void awake() override;
    void fire1();
    void fire2();
    void playViedeo();
};
