/*
 * Plays the whistle from repeating calls that find PlaySound by its message name, registered in
 * the constructor.
 */
#include "game/missions/TrainSounds.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"

TrainSounds::TrainSounds() { onMessage("PlaySound", [this] { PlaySound(); }); }

void TrainSounds::start() { begin(); }

void TrainSounds::begin() {
    trainwhistle = gameObject().getComponent<rm::AudioSource>();
    // Drawn once per begin, so each repeating call keeps its own fixed period of 30 to 60 seconds
    // after a first tick at 10.
    float r = engine().random().range(30.0f, 60.0f);
    invokeRepeating("PlaySound", 10.0f, r);
    ++m_calls;
}

void TrainSounds::PlaySound() {
    if (!trainwhistle) return;
    if (trainwhistle->isPlaying()) begin();
    else trainwhistle->play();
}

void TrainSounds::describe(rm::Describer& d) const { d.field("repeatingCalls", m_calls); }
