/*
 * Tweens an object to finalPosition, having saved its start at awake for disabling to restore.
 * onEnable reaches MoveObj by a delayed message, a looping sequence or a direct call. UI elements
 * tween their anchored position, while saving and restoring use screen pixels.
 */
#include "game/effects/SimpleMove.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Tween.h"

// A UI element's world position is its pivot on screen; anything else
// uses its transform.
rm::Vec3 SimpleMove::worldPosition() const {
    if (rm::RectTransform* rt = rm::RectTransform::of(gameObject())) {
        rm::Vec2 p = rt->screenPosition();
        return {p.x, p.y, 0.0f};
    }
    return transform().position();
}

void SimpleMove::setWorldPosition(rm::Vec3 p) {
    if (rm::RectTransform* rt = rm::RectTransform::of(gameObject()))
        rt->setScreenPosition({p.x, p.y});
    else
        transform().setPosition(p);
}

void SimpleMove::awake() {
    Panel = rm::RectTransform::of(gameObject());
    startPosition = worldPosition();
    // onEnable invokes the move by this name, so both strings must match.
    onMessage("MoveObj", [this] { MoveObj(); });
}

void SimpleMove::onEnable() {
    // delay wins over loop: with both set, the move runs once and does not repeat.
    if (delay)
        invoke("MoveObj", delayTime);
    else if (loop)
        startSequence(loopObj());
    else
        MoveObj();
}

void SimpleMove::onDisable() { setWorldPosition(startPosition); }

void SimpleMove::MoveObj() {
    rm::TweenSettings s;
    s.duration = time;
    // The wait equals the length, so time 1 starts moving after 1 s and arrives at 2 s; a delayed
    // call adds delayTime in front.
    s.delay = time;
    s.ease = easeType;
    if (rm::RectTransform* rt = Panel.get()) {
        rm::Ref<rm::RectTransform> ref(rt);
        rm::Tween::vector(
            rt->gameObject(),
            [ref] {
                rm::RectTransform* r = ref.get();
                return r ? rm::Vec3(r->anchoredPosition, 0.0f) : rm::Vec3(0.0f);
            },
            [ref](rm::Vec3 v) {
                if (rm::RectTransform* r = ref.get()) r->anchoredPosition = rm::Vec2(v);
            },
            finalPosition, s);
    } else {
        rm::Tween::moveTo(gameObject(), finalPosition, s);
    }
}

// The jump back comes 4.5 s after MoveObj, which needs 2 * time to finish, so time has to stay
// within 2.25 for the slide to complete. A round lasts 6.5 s and then starts a new sequence.
rm::Sequence SimpleMove::loopObj() {
    co_await rm::waitSeconds(2.0f);
    MoveObj();
    co_await rm::waitSeconds(4.5f);
    setWorldPosition(startPosition);
    startSequence(loopObj());
}

void SimpleMove::describe(rm::Describer& d) const {
    rm::Vec3 p = worldPosition();
    d.field("x", p.x);
    d.field("y", p.y);
}
