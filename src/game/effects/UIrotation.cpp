/*
 * Registers a handler under the name "rotateUI", asks for that name after a delay on each enable,
 * and has it start a self-space ping-pong tween on the panel. onEnable points `Panel` at its own
 * object, replacing whatever was set before.
 */
#include "game/effects/UIrotation.h"
#include "platform/engine/core/GameObject.h"
#include "platform/tween/Tween.h"

void UIrotation::awake() { onMessage("rotateUI", [this] { rotateUI(); }); }

void UIrotation::onEnable() {
    transform().setEulerAngles(pos);
    Panel = &gameObject();
    invoke("rotateUI", delay ? 1.0f : 2.0f);
}

void UIrotation::onDisable() { transform().setRotation(rm::quatFromEuler(pos)); }

void UIrotation::rotateUI() {
    rm::GameObject* panel = Panel.get();
    if (!panel) return;
    rm::TweenSettings s;
    s.duration = time;
    s.ease = easeType;
    s.loop = rm::TweenLoop::PingPong;
    s.loops = 0;
    rm::Tween::rotateBy(*panel, rm::kForward, angle, s, rm::Space::Self);
}
