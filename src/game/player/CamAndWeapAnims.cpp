/*
 * Copies four vector tracks from the object's animator into public fields on each late update.
 */
#include "game/player/CamAndWeapAnims.h"

#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

void CamAndWeapAnims::lateUpdate() {
    auto* a = gameObject().getComponent<rm::Animator>();
    // Without an animator the fields keep their values, so code that reads them still gets the
    // last ones set.
    if (!a) return;
    // A missing track hands back the value we pass as its default.
    camPosAnim = a->animatedVector("camPosAnim", camPosAnim);
    camAngleAnim = a->animatedVector("camAngleAnim", camAngleAnim);
    weapPosAnim = a->animatedVector("weapPosAnim", weapPosAnim);
    weapAngleAnim = a->animatedVector("weapAngleAnim", weapAngleAnim);
}

void CamAndWeapAnims::describe(rm::Describer& d) const {
    d.field("camPosY", camPosAnim.y);
    d.field("weapPosY", weapPosAnim.y);
}
