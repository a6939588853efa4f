/*
 * Hands the whole motion to one tween on enable; zero loops with PingPong keeps it going without
 * an update.
 */
#include "game/effects/SimpleRotate.h"
#include "platform/engine/core/GameObject.h"
#include "platform/tween/Tween.h"

void SimpleRotate::onEnable() {
    Panel = &gameObject();
    rm::TweenSettings s;
    s.duration = time;
    s.ease = easeType;
    s.loop = rm::TweenLoop::PingPong;
    s.loops = 0;
    rm::Tween::rotateBy(*Panel, rm::kUp, angle, s, rm::Space::World);
}
