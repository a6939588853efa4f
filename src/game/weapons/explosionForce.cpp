/*
 * Plays a blast's sound at once and applies its push and damage after a short wait. start() sets
 * up the sound, the object's removal and the delayed sequence; explodeforce() gathers what is in
 * reach and then walks that list.
 */
#include "game/weapons/explosionForce.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

void explosionForce::start() {
    myaudio = gameObject().getComponent<rm::AudioSource>();
    // The removal time must stay longer than the 0.2 s wait, or the blast would be gone before it
    // hurts anything.
    engine().destroy(&gameObject(), 6.0f);
    // Drawn even when there is no sound to play, so the random sequence advances alike either way.
    const float pitch = 0.8f + 0.2f * engine().random().value();
    if (rm::AudioSource* s = myaudio.get(); s && explodeSound) {
        s->setClip(explodeSound);
        s->setPitch(pitch);
        s->setLoop(false);
        s->play();
    }
    startSequence(explodeforce(0.2f));
}

rm::Sequence explosionForce::explodeforce(float waitTime) {
    co_await rm::waitSeconds(waitTime);
    const rm::Vec3 centre = transform().position();
    // Weak references: a damaged receiver may destroy itself while the list is walked.
    std::vector<rm::Ref<rm::GameObject>> hit;
    for (rm::Component* c : rm::Physics::overlapSphere(engine(), centre, radius)) hit.emplace_back(&c->gameObject());
    for (const rm::Ref<rm::GameObject>& ref : hit) {
        rm::GameObject* o = ref.get();
        if (!o) continue;
        // The push comes before the damage, because the receiver may destroy itself and its rigid
        // body on "Damage".
        if (auto* rb = o->getComponent<rm::Rigidbody>()) rb->addExplosionForce(power, centre, radius, 3.0f);
        o->sendMessageUpwards("Damage", damage);
        ++m_hit;
    }
    m_done = true;
}

void explosionForce::describe(rm::Describer& d) const {
    d.field("radius", radius);
    d.field("hit", m_hit);
    d.field("done", m_done);
}
