/*
 * Tallies hits and damage on a target and knocks it down at most once. Damage() makes all the
 * changes, whether called directly or through the "Damage" message bound in awake(); state() and
 * describe() only read the result.
 */
#include "game/scenes/RangeTarget.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/ParticleSystem.h"

void RangeTarget::awake() {
    onMessage("Damage", [this](const rm::MessageArg& a) { Damage(a.asFloat()); });
}

const char* RangeTarget::state() const {
    switch (kind) {
    case Kind::Bottle: return m_down ? "broken" : "standing";
    case Kind::Plate: return m_down ? "fallen" : "hanging";
    case Kind::Dummy: return m_hits > 0 ? "bleeding" : "standing";
    }
    return "";
}

void RangeTarget::Damage(float damage) {
    ++m_hits;
    m_taken += damage;
    // A second shot at a broken bottle still adds to both tallies above, but cannot burst the
    // shards again.
    if (m_down || kind == Kind::Dummy) return;
    m_down = true;
    rm::GameObject& o = gameObject();
    if (kind == Kind::Bottle) {
        // Only the glass child is hidden; the object itself stays active because its shards emit
        // next.
        if (rm::GameObject* glass = o.findChild("Glass")) glass->setActive(false);
        if (auto* box = o.getComponent<rm::BoxCollider>()) box->setEnabled(false);
        if (rm::GameObject* shards = o.findChild("Shards"))
            if (auto* ps = shards->getComponent<rm::ParticleSystem>()) ps->emit();
    } else if (auto* rb = o.getComponent<rm::Rigidbody>()) {
        rb->setIsKinematic(false);  // off the hook
    }
}

void RangeTarget::describe(rm::Describer& d) const {
    d.field("state", state());
    d.field("hits", m_hits);
    d.field("damage", m_taken);
}
