#pragma once
// A hostage scene: a captor holds the player's boss (or a civilian woman).
// 15 s after it starts, or 2 s after the player walks into its volume, the
// captor fires; the HUD then loses the level. Killing the captor first
// calls the execution off.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

class UIController;

class BossInTrouble : public rm::Component {
public:
    rm::Ref<UIController> game;
    rm::Ref<rm::GameObject> Cop;
    rm::Ref<rm::GameObject> Boss;
    rm::Ref<rm::GameObject> Muzzle;
    std::vector<rm::Ref<rm::GameObject>> bodyCols;
    rm::Ref<rm::GameObject> gun;
    bool lady = false;

    void start() override;
    void onTriggerEnter(const rm::Contact& c) override;

    rm::Sequence CallNext(int delayforDeath);
    void Die();
    bool executed() const { return m_executed; }

    void describe(rm::Describer& d) const override;

private:
    bool m_executed = false;
};
