/*
 * Translates touch buttons, the joystick and free screen touches into fields of the shared
 * FpsInput. Button methods set hold and press flags directly, while update() writes joystick
 * movement and look values every frame. Press flags that have no release event are lowered again
 * by a timed call. The input reference may be empty, so it is checked wherever it is used.
 * Sensitivity comes from the preference store and scales the look values.
 */
#include "game/player/MobleInputController.h"

#include "game/player/WeaponSlots.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/WeaponSet.h"
#include "platform/touchkit/TouchJoystick.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kLookScale = 0.08f;
constexpr float kDeadZone = 0.1f;
constexpr float kSprintAt = 0.9f;
constexpr float kRunRelease = 5.0f;  // move y units per second

// Movement within 0.1 either way counts as rest. Beyond that, 10 at sensitivity 0.5 gives 10 *
// 0.08 * 0.5 = 0.4.
float deadZoned(float d, float sensitivity) { return (d < -kDeadZone || d > kDeadZone) ? d * kLookScale * sensitivity : 0.0f; }
} // namespace

void MobleInputController::start() { updateSensitivity(); }

void MobleInputController::onDisable() {
    // With update() no longer running, nothing else here would reset the look values, and the view
    // could go on turning.
    if (rm::FpsInput* in = input.get()) in->lookX = in->lookY = 0.0f;
}

void MobleInputController::update() {
    if (rm::Text* t = grenadeText.get()) t->text = std::to_string(PrefsManager::getGrenadesAmount());
    rm::FpsInput* in = input.get();
    if (!in) return;
    // A set without a joystick (standing) leaves moving to its buttons.
    if (rm::TouchJoystick* j = walker.get()) {
        // Doubled, so half deflection already gives 1.0. The sprint test below uses the raw value
        // and needs more than 0.9 forward or back.
        in->moveX = j->horizontal() * 2.0f;
        in->moveY = j->vertical() * 2.0f;
        in->sprintHold = j->vertical() > kSprintAt || j->vertical() < -kSprintAt;
    }
    touchLook(*in);
}

// Picks one touch to steer the view and converts its movement. With no touches it leaves the look
// values as they are.
void MobleInputController::touchLook(rm::FpsInput& in) {
    auto* input = engine().service<rm::InputSystem>();
    if (!input || input->touchCount() == 0) return;
    auto* ui = engine().service<rm::UiSystem>();
    auto overUi = [ui](const rm::Touch& t) { return ui && ui->events().isPointerOverUi(t.fingerId); };

    const auto& touches = input->touches();
    // Ends up as the last touch that is not over the UI, so a thumb on a button does not block
    // looking. If all are over it, the first touch stays chosen.
    const rm::Touch* chosen = &touches.front();
    for (const rm::Touch& t : touches)
        if (!overUi(t)) chosen = &t;

    switch (chosen->phase) {
    case rm::TouchPhase::Moved: {
        if (overUi(*chosen)) return;
        // Rescales the movement from the touch's own time step to the frame's: a 0.02 s frame over
        // a 0.01 s touch step doubles it. A zero touch step gives infinity or NaN, which the next
        // line turns into 1.
        float factor = engine().time().deltaTime() / chosen->deltaTime;
        if (!std::isfinite(factor)) factor = 1.0f;
        rm::Vec2 d = chosen->deltaPosition * factor;
        in.lookX = deadZoned(d.x, sensitivity);
        // The sign is flipped for the vertical axis only.
        in.lookY = deadZoned(-d.y, sensitivity);
        break;
    }
    case rm::TouchPhase::Ended:
    case rm::TouchPhase::Stationary:
    case rm::TouchPhase::Canceled:
        // The record keeps what it was given: a resting or lost finger
        // must not leave the view turning at its last speed.
        in.lookX = in.lookY = 0.0f;
        break;
    case rm::TouchPhase::Began: break;
    }
}

void MobleInputController::updateSensitivity() {
    rm::PrefStore* s = rm::PrefStore::active();
    float stored = s ? s->getFloat("Sensitivity", 0.5f) : 0.5f;
    // Limits what is used, not what is stored: a saved 0.1 acts as 0.2.
    sensitivity = std::clamp(stored, 0.2f, 1.0f);
}

void MobleInputController::onSensitivityValueChange(rm::Slider& slider) { onSensitivityValueChange(slider.value()); }

// Stores the value first, then reads it back through updateSensitivity() so the limits apply.
void MobleInputController::onSensitivityValueChange(float value) {
    if (rm::PrefStore* s = rm::PrefStore::active()) s->setFloat("Sensitivity", value);
    updateSensitivity();
    // The look component turns with the same setting; let it follow now
    // rather than at the next level.
    if (rm::FpsInput* in = input.get())
        if (auto* look = in->gameObject().getComponent<rm::FpsLook>()) look->refreshSensitivity();
}

void MobleInputController::zoomBtnOnClick() {
    if (rm::FpsInput* in = input.get()) in->zoomHold = !in->zoomHold;
}

void MobleInputController::Zooming() {
    rm::FpsInput* in = input.get();
    if (!in) return;
    // A press during a reload is ignored, leaving the zoom state unchanged; zoomBtnOnClick()
    // toggles without this check.
    if (auto* aim = in->gameObject().getComponent<rm::FpsAim>(); aim && aim->reloadInProgress()) return;
    in->zoomHold = !in->zoomHold;
}

void MobleInputController::walkBtnPreseed() {
    if (rm::FpsInput* in = input.get()) in->moveY = 1.0f;
}

void MobleInputController::walkBtnUnPressed() {
    if (rm::FpsInput* in = input.get()) in->moveY = 0.0f;
}

void MobleInputController::runBtnPressed() {
    if (rm::FpsInput* in = input.get()) {
        in->sprintHold = true;
        in->moveY = 1.0f;
    }
}

// Sprint ends at once, but the forward movement runs out over the following frames.
void MobleInputController::runBtnUnPressed() {
    if (rm::FpsInput* in = input.get()) in->sprintHold = false;
    startSequence(decreaseRunInput(*this));
}

// Moves moveY toward zero by 5 units per second, so from 1.0 it takes about 0.2 s. The max and min
// stop it at exactly 0, which the end test relies on. The input is fetched again each frame in
// case it has gone.
rm::Sequence MobleInputController::decreaseRunInput(MobleInputController& self) {
    for (;;) {
        rm::FpsInput* in = self.input.get();
        if (!in || in->moveY == 0.0f) co_return;
        float step = kRunRelease * self.engine().time().deltaTime();
        in->moveY = in->moveY > 0.0f ? std::max(0.0f, in->moveY - step) : std::min(0.0f, in->moveY + step);
        co_await rm::nextFrame();
    }
}

void MobleInputController::selectGrenade() {
    if (rm::FpsInput* in = input.get()) in->grenadeHold = true;
}

void MobleInputController::deselectGrenade() {
    if (rm::FpsInput* in = input.get()) in->grenadeHold = false;
}

// The button has no release callback, so the flag is raised for 0.1 s and then lowered by the
// timed call; reloadWeapon() does the same with 0.2 s.
void MobleInputController::selectNextGrenade() {
    if (rm::FpsInput* in = input.get()) in->selectGrenadePress = true;
    invoke("disableSelectGrenade", 0.1f, [this] { disableSelectGrenade(); });
}

void MobleInputController::disableSelectGrenade() {
    if (rm::FpsInput* in = input.get()) in->selectGrenadePress = false;
}

void MobleInputController::throughGrenade(bool status) {
    // With no grenades left, neither press nor release does anything. The count is changed on
    // release, after the hold flag is lowered.
    if (PrefsManager::getGrenadesAmount() < 1) return;
    if (rm::FpsInput* in = input.get()) in->grenadeHold = status;
    if (!status) PrefsManager::setGrenadesAmount(-1);
}

void MobleInputController::reloadWeapon() {
    if (rm::FpsInput* in = input.get()) in->reloadPress = true;
    invoke("stopReload", 0.2f, [this] { stopReload(); });
}

void MobleInputController::stopReload() {
    if (rm::FpsInput* in = input.get()) in->reloadPress = false;
}

void MobleInputController::onFireBtnDown() {
    rm::FpsInput* in = input.get();
    if (!in) return;
    in->fireHold = true;
    // Firing also ends the player's invisibility.
    if (auto* p = in->gameObject().getComponent<rm::FpsPlayer>()) p->invisible = false;
}

void MobleInputController::onFireBtnUp() {
    if (rm::FpsInput* in = input.get()) in->fireHold = false;
}

void MobleInputController::Crouch(bool status) {
    if (rm::FpsInput* in = input.get()) in->crouchHold = status;
}

void MobleInputController::Jump(bool status) {
    if (rm::FpsInput* in = input.get()) in->jumpPress = status;
}

// Chooses by the value before the flip: when primeG was true, the stored secondary slot is
// selected, otherwise the primary. The flag flips even without a weapon set assigned.
void MobleInputController::changeGun() {
    bool wasPrime = primeG;
    primeG = !primeG;
    int slot = wasPrime ? WeaponSlots::storedSecondary() : WeaponSlots::storedPrimary();
    rm::Log::debug("change gun to slot " + std::to_string(slot));
    if (rm::WeaponSet* ws = playerWeapon.get()) ws->switchWeapon(slot, false, false);
}

void MobleInputController::AddHeadShot() {
    if (rm::GameObject* o = headShotEffect.get()) o->setActive(true);
}

void MobleInputController::describe(rm::Describer& d) const {
    d.field("sensitivity", sensitivity);
    d.field("primeG", primeG);
}
