#pragma once
// Hands every bounce of its object (name and how hard it hit) to the remote
// data connector, while `trackBounces` is on. The upload there stays off.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

class RemoteDataConnector;

class BounceCounter : public rm::Component {
public:
    rm::Ref<RemoteDataConnector> conn;
    bool trackBounces = true;

    void onCollisionEnter(const rm::Contact& contact) override;
    void describe(rm::Describer& d) const override;

    int bouncesSent() const { return m_sent; }
    float lastMagnitude() const { return m_last; }

private:
    int m_sent = 0;
    float m_last = 0.0f;
};
