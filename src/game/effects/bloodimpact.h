#pragma once
// The wet thud where a shot meets flesh, at a random pitch; the object it
// rides on goes after `waittodestroy` seconds.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class AudioSource;
}

class bloodimpact : public rm::Component {
public:
    rm::Ref<rm::AudioSource> myaudio;
    rm::AudioClipPtr clip;
    float maxpitch = 0.8f;
    float minpitch = 0.2f;
    float waittodestroy = 4.0f;

    void start() override;
};
