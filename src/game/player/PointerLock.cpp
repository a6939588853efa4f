#include "game/player/PointerLock.h"

#include "game/missions/UIController.h"
#include "game/player/TouchControlsVisibility.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiSystem.h"

namespace {
bool shown(const rm::Ref<rm::GameObject>& o) { return o && o->activeInHierarchy(); }
} // namespace

bool PointerLock::playing(const UIController& hud, float timeScale) {
    if (timeScale <= 0.0f) return false;
    for (const rm::Ref<rm::GameObject>* d :
         {&hud.levelsStartDialog, &hud.pauseDialog, &hud.gameOverDialog, &hud.levelCompleteDialog, &hud.loading})
        if (shown(*d)) return false;
    return true;
}

void PointerLock::update() {
    rm::InputSystem* input = engine().service<rm::InputSystem>();
    UIController* hud = gameObject().getComponent<UIController>();
    if (!input || !hud) return;
    if (!playing(*hud, engine().time().timeScale())) {
        if (input->cursorCaptured()) input->setCursorCaptured(false);
        m_wasPlaying = false;
        return;
    }
    // Only when already playing last frame: the Esc that closed the pause
    // dialog (its back button, through the UI navigator) must not reopen it.
    // Esc pauses whoever plays, fingers or mouse.
    // A window that lost focus comes back to the pause dialog, not mid-fight.
    if (input->focusLost()) {
        hud->OnCLickPause();
        m_wasPlaying = false;
        return;
    }
    const bool pause = input->hasInput("Pause") ? input->getButtonDown("Pause") : input->getKeyDown(rm::Key::Escape);
    if (m_wasPlaying && pause) {
        // The app frees the pointer on Esc itself; the game pauses.
        hud->OnCLickPause();
        m_wasPlaying = false;
        return;
    }
    const bool fingers = TouchControlsVisibility::wanted();
    if (fingers) {
        // The pointer is a finger while the on-screen controls are in use.
        if (input->cursorCaptured()) input->setCursorCaptured(false);
    } else if (!input->cursorCaptured()) {
        rm::UiSystem* ui = engine().service<rm::UiSystem>();
        const bool overUi = ui && ui->events().isPointerOverUi(rm::EventSystem::kMouse);
        // Back from a dialog or from the fingers: take the pointer at once;
        // else wait for a click on the view.
        if (!m_wasPlaying || m_fingers || (input->getMouseButtonDown(rm::MouseButton::Left) && !overUi))
            input->setCursorCaptured(true);
    }
    m_fingers = fingers;
    m_wasPlaying = true;
}

void PointerLock::onDisable() {
    if (rm::InputSystem* input = engine().service<rm::InputSystem>(); input && input->cursorCaptured())
        input->setCursorCaptured(false);
    m_wasPlaying = false;
}

void PointerLock::describe(rm::Describer& d) const { d.field("playing", m_wasPlaying); }
