/*
 * Polls each frame until the level's start dialog is active, presses it through UIController, then
 * makes the player invulnerable and switches off its look and motor. m_started latches after that,
 * so later updates return at once.
 */
#include "game/bot/TimedemoPilot.h"

#include "game/missions/UIController.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsPlayer.h"

void TimedemoPilot::install(rm::Application& app) {
    app.engine().createObject("TimedemoPilot")->addComponent<TimedemoPilot>();
}

void TimedemoPilot::update() {
    if (m_started) return;
    UIController* hud = UIController::instence;
    if (!hud || !hud->levelsStartDialog || !hud->levelsStartDialog->activeInHierarchy()) return;
    hud->OnCLickLevelStart();
    // The latch below is set even when no player is found, so the player has to exist by the time
    // the dialog shows.
    if (rm::FpsPlayer* p = engine().findObjectOfType<rm::FpsPlayer>()) {
        p->invulnerable = true;
        if (auto* look = p->gameObject().getComponent<rm::FpsLook>()) look->setEnabled(false);
        if (auto* motor = p->gameObject().getComponent<rm::FpsMotor>()) motor->setEnabled(false);
    }
    m_started = true;
}

void TimedemoPilot::describe(rm::Describer& d) const { d.field("started", m_started); }
