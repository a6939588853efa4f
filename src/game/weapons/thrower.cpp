/*
 * Turns a throw message into a launched projectile. throwstuff() checks the animation and the
 * stock, spends a grenade and starts a coroutine, which waits, spawns the copy and pushes it a
 * frame later.
 */
#include "game/weapons/thrower.h"

#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/weaponkit/KitWeaponSelector.h"

void thrower::awake() {
    myanimation = gameObject().getComponent<rm::LegacyAnimation>();
    onMessage("throwstuff", [this] { throwstuff(); });
}

void thrower::onDisable() {
    if (myanimation) myanimation->stop();
}

void thrower::throwstuff() {
    if (!player) player = engine().find("playerController");
    // Looked up on the first throw and kept, so later throws skip the search.
    if (!inventory)
        if (rm::GameObject* p = player.get()) inventory = p->getComponent<rm::KitWeaponSelector>();
    if ((myanimation && myanimation->isPlaying()) || !inventory || inventory->grenades <= 0) return;
    // Spent at once, not at launch, so m_thrown runs ahead of m_launched during the delay.
    --inventory->grenades;
    ++m_thrown;
    startSequence(throwprojectile(ejectdelay));
    // A draw of 0.5 gives a pitch of 0.95.
    const float pitch = 0.9f + 0.1f * engine().random().value();
    if (rm::AudioSource* s = myAudioSource.get(); s && throwSound) {
        s->setClip(throwSound);
        s->setPitch(pitch);
        s->play();
    }
    if (myanimation && myanimation->hasClip("throwAnim")) myanimation->play("throwAnim");
}

rm::Sequence thrower::throwprojectile(float waitTime) {
    co_await rm::waitSeconds(waitTime);
    rm::GameObject* copy = rm::makeFrom(projectile, engine(), transform().position(), transform().rotation());
    if (!copy) co_return;
    ++m_launched;
    // The copy may be destroyed during the frame's wait, so it is held by Ref and checked again.
    rm::Ref<rm::GameObject> ref(copy);
    co_await rm::nextFrame();
    if (rm::GameObject* c = ref.get())
        if (auto* rb = c->getComponent<rm::Rigidbody>())
            rb->addRelativeForce(rm::Vec3(0.0f, 0.25f * throwforce, throwforce));
}

void thrower::describe(rm::Describer& d) const {
    d.field("thrown", m_thrown);
    d.field("launched", m_launched);
}
