#pragma once
// The train's whistle, blown now and then. A tick that finds the whistle
// still sounding starts one more repeating call beside the running ones.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm { class AudioSource; }

class TrainSounds : public rm::Component {
public:
    rm::Ref<rm::AudioSource> trainwhistle;

    TrainSounds();
    void start() override;
    void PlaySound();
    // Repeating calls started so far, for tests and the dump.
    int repeatingCalls() const { return m_calls; }
    void describe(rm::Describer& d) const override;

private:
    void begin();
    int m_calls = 0;
};
