/*
 * Every enable tweens to loopSize, then may hand over to setLoop or DelayedLooop; isLoop wins when
 * both flags are set. awake records the scale that disabling restores and that the double pulse
 * returns to.
 */
#include "game/effects/SimpleScale.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Tween.h"

void SimpleScale::awake() {
    startScale = transform().localScale();
    onMessage("setLoop", [this] { setLoop(); });
}

void SimpleScale::scaleTo(rm::Vec3 size) {
    rm::TweenSettings s;
    s.duration = time;
    s.ease = easeType;
    rm::GameObject& target = Panel ? Panel->gameObject() : gameObject();
    rm::Tween::scaleTo(target, size, s);
}

void SimpleScale::onEnable() {
    Panel = rm::RectTransform::of(gameObject());
    scaleTo(loopSize);
    if (isLoop)
        invoke("setLoop", 1.5f);
    else if (isDelayInLoop)
        startSequence(DelayedLooop());
}

void SimpleScale::onDisable() { transform().setLocalScale(startScale); }

void SimpleScale::setLoop() {
    rm::TweenSettings s;
    s.duration = Ltime;
    s.ease = easeType;
    s.loop = rm::TweenLoop::PingPong;
    s.loops = 0;
    rm::GameObject& target = Panel ? Panel->gameObject() : gameObject();
    rm::Tween::scaleTo(target, finalSize, s);
}

// Steps come 1 s apart, so time should stay below 1 for each tween to end before the next. The
// closing 3.5 s brings the round to 7.5 s.
rm::Sequence SimpleScale::DelayedLooop() {
    co_await rm::waitSeconds(1.0f);
    scaleTo(loopSize);
    co_await rm::waitSeconds(1.0f);
    scaleTo(startScale);
    co_await rm::waitSeconds(1.0f);
    scaleTo(loopSize);
    co_await rm::waitSeconds(1.0f);
    scaleTo(startScale);
    co_await rm::waitSeconds(3.5f);
    startSequence(DelayedLooop());
}
