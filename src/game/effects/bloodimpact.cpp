/*
 * Hands the clip to randompitch's shared helper, then schedules the destruction whether or not
 * there is a source.
 */
#include "game/effects/bloodimpact.h"

#include "game/effects/randompitch.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"

void bloodimpact::start() {
    randompitch::playAtRandomPitch(engine(), myaudio.get(), clip, minpitch, maxpitch);
    engine().destroy(&gameObject(), waittodestroy);
}
