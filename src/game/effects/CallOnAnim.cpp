/*
 * Registers three named messages at awake and routes each to an animator parameter or a sound;
 * while the reference it needs is empty, a message does nothing.
 */
#include "game/effects/CallOnAnim.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"

void CallOnAnim::awake() {
    onMessage("fire1", [this] { fire1(); });
    onMessage("fire2", [this] { fire2(); });
    onMessage("playViedeo", [this] { playViedeo(); });
}

void CallOnAnim::fire1() {
    if (rm::Animator* a = ourAnimator.get()) a->setInteger("FireState", 1);
}

void CallOnAnim::fire2() {
    if (rm::Animator* a = ourAnimator.get()) a->setInteger("FireState", 0);
}

void CallOnAnim::playViedeo() {
    if (rm::AudioSource* s = soundClip.get()) s->play();
}
