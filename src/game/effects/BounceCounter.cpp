/*
 * Turns each collision start into one connector call carrying the length of the relative velocity;
 * with tracking off or no connector, the hit is neither counted nor remembered.
 */
#include "game/effects/BounceCounter.h"

#include "game/frontend/RemoteDataConnector.h"
#include "platform/engine/core/Contact.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

void BounceCounter::onCollisionEnter(const rm::Contact& contact) {
    if (!trackBounces) return;
    RemoteDataConnector* c = conn.get();
    if (!c) return;
    m_last = glm::length(contact.relativeVelocity);
    c->SaveDataOnTheCloud(gameObject().name(), m_last);
    ++m_sent;
}

void BounceCounter::describe(rm::Describer& d) const { d.field("bounces", m_sent); }
