#pragma once
// Plays its clip once at a pitch drawn between minpitch and maxpitch.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class AudioSource;
class Engine;
}

class randompitch : public rm::Component {
public:
    rm::Ref<rm::AudioSource> myaudio;
    rm::AudioClipPtr clip;
    float maxpitch = 0.8f;
    float minpitch = 0.2f;

    void start() override;

    // Shared with the blood impact: the clip on the source at a random pitch.
    static void playAtRandomPitch(rm::Engine& engine, rm::AudioSource* source, const rm::AudioClipPtr& clip,
                                  float minpitch, float maxpitch);
};
