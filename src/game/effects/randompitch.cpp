#include "game/effects/randompitch.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"

void randompitch::playAtRandomPitch(rm::Engine& engine, rm::AudioSource* source, const rm::AudioClipPtr& clip,
                                    float minpitch, float maxpitch) {
    // The draw happens even without a source, so a scene plays the same with or without sound.
    const float pitch = engine.random().range(minpitch, maxpitch);
    if (!source) return;
    source->setClip(clip);
    source->setPitch(pitch);
    source->play();
}

void randompitch::start() { playAtRandomPitch(engine(), myaudio.get(), clip, minpitch, maxpitch); }
