#pragma once
// A target in the shooting range: a bottle that breaks at the first hit, a
// plate that drops from its hook, or a straw dummy that takes every hit
// (its blood and decals come from the shot's impact by its tag).

#include "platform/engine/core/Component.h"

class RangeTarget : public rm::Component {
public:
    enum class Kind { Bottle, Plate, Dummy };
    Kind kind = Kind::Bottle;

    void awake() override;
    void describe(rm::Describer& d) const override;

    void Damage(float damage);
    int hits() const { return m_hits; }
    bool down() const { return m_down; }
    const char* state() const;

private:
    int m_hits = 0;
    float m_taken = 0.0f;
    bool m_down = false;
};
