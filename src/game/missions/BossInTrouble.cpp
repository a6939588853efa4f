/*
 * Runs the hostage scene as one timed sequence: start() begins it with the long delay, and the
 * player's entry replaces it with a short one. Die() drops the captor but leaves the sequence
 * alone, so its caller stops that first.
 */
#include "game/missions/BossInTrouble.h"

#include "game/missions/MissionAnimation.h"
#include "game/missions/UIController.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/shooter/ShooterQueries.h"

void BossInTrouble::start() {
    MissionAnimation::setInteger(Boss.get(), "AnimState", 0);
    startSequence(CallNext(15));
    // Whatever was listed before is dropped; Die() finds just this object here.
    bodyCols.clear();
    // The ragdoll switch reaches every rigid body below this object.
    bodyCols.emplace_back(&gameObject());
}

rm::Sequence BossInTrouble::CallNext(int delayforDeath) {
    float delay = float(delayforDeath);
    // A lady adds 3 s: 18 s from the start, or 5 s after the player walks in.
    if (lady) delay += 3.0f;
    co_await rm::waitSeconds(delay);
    m_executed = true;
    if (UIController* ui = game.get()) ui->DeadCivilians(lady);
    MissionAnimation::setTrigger(Cop.get(), "Attack");
    MissionAnimation::setInteger(Boss.get(), "AnimState", 1);
    if (Muzzle) Muzzle->setActive(true);
    co_await rm::waitSeconds(1.0f);
    if (Muzzle) Muzzle->setActive(false);
    MissionAnimation::setInteger(Cop.get(), "AnimState", 0);
    co_await rm::waitSeconds(2.0f);
    MissionAnimation::setEnabled(Boss.get(), false);
}

void BossInTrouble::onTriggerEnter(const rm::Contact& c) {
    if (!c.other || !c.other->compareTag("Player")) return;
    rm::Log::debug("Player reached the hostage scene " + gameObject().name());
    // Without this the first wait would run on and report the death a second time.
    stopAllSequences();
    startSequence(CallNext(2));
}

void BossInTrouble::Die() {
    rm::Log::debug("In die func");
    if (rm::GameObject* g = gun.get()) {
        // Unparented first, so the gun falls by itself and not with its holder.
        g->setParent(nullptr);
        rm::ShooterQueries::setRagdoll(g, true);
        rm::ShooterQueries::push(g, rm::Vec3(0.0f, -1.0f, 0.0f), g->transform().position());
    }
    MissionAnimation::setEnabled(Cop.get(), false);
    for (auto& b : bodyCols)
        if (b) rm::ShooterQueries::setRagdoll(b.get(), true);
}

void BossInTrouble::describe(rm::Describer& d) const {
    d.field("lady", lady);
    d.field("executed", m_executed);
}
