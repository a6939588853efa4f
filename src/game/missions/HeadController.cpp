#include "game/missions/HeadController.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"

#include <functional>
#include <string_view>

void HeadController::awake() {
    m_random.setSeed(std::hash<std::string_view>{}(gameObject().name()) ^ 0xf007u);
    onMessage("playfootsound", [this] { playfootsound(); });
}

void HeadController::playfootsound() {
    int n = int(footnormal.size());
    // Slot 0 holds the clip played last, so with fewer than two there is no other.
    if (n < 2) return;
    int a = m_random.range(1, n);
    rm::AudioClipPtr clip = footnormal[size_t(a)];
    rm::AudioSource* next = m_lastOnOther ? footaudiosource.get() : otherfootsource.get();
    rm::AudioSource* previous = m_lastOnOther ? otherfootsource.get() : footaudiosource.get();
    // The other foot's source unless it is still sounding and this one is free.
    rm::AudioSource* src = next;
    if (!src || (src->isPlaying() && previous && !previous->isPlaying())) src = previous;
    if (src) {
        m_lastOnOther = src == otherfootsource.get();
        src->setPitch(m_random.range(0.8f, 1.2f));
        src->setClip(clip);
        src->play();
    }
    m_last = clip;
    footnormal[size_t(a)] = footnormal[0];
    footnormal[0] = clip;
}
