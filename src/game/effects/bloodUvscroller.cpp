/*
 * Advances one texture offset on a timer, writes it to both the colour and the normal texture
 * while an enabled renderer with a material is there, and destroys the object by the offset's x
 * alone.
 */
#include "game/effects/bloodUvscroller.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"

void bloodUvscroller::start() { rend = gameObject().getComponent<rm::MeshRenderer>(); }

void bloodUvscroller::update() {
    const float now = float(engine().time().time());
    if (now > nextstep) {
        UVoffset += UVoffsetrate;
        // Counted from now and not from the old deadline, so a long frame is not caught up
        // afterwards.
        nextstep = now + Animtime;
    }
    if (rm::MeshRenderer* r = rend.get(); r && r->enabled() && r->material()) {
        r->material()->setTextureOffset(colorname, UVoffset);
        r->material()->setTextureOffset(normalname, UVoffset);
    }
    if (UVoffset.x >= 1.0f) engine().destroy(&gameObject());
}

void bloodUvscroller::describe(rm::Describer& d) const { d.field("offset", UVoffset.x); }
