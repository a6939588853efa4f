#pragma once
// The bridge from the on-screen controls to the framework input record:
// the joystick moves (x2, so -2..2, sprinting at either end), a free finger
// (one not over any interface element) turns the view, and the buttons'
// press and release events call the operations below. It also shows the
// stored dynamite count, switches between the two guns carried and shows
// the headshot effect.
//
// The record's fields hold until written again; the keyboard, mouse and
// gamepad reach the same record through its own device reading, so both
// drive the player at once.
//
// Look from a finger: the touch's movement, made per-frame (x frame time /
// the touch's own time since it last changed), x 0.08 x sensitivity, with a
// dead zone of +-0.1. Touch positions run y down; look y is up positive.
// A finger that rests, lifts or is taken away stops the turn.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class FpsInput;
class TouchJoystick;
class WeaponSet;
class Text;
class Slider;
}

class MobleInputController : public rm::Component {
public:
    rm::Ref<rm::FpsInput> input;
    rm::Ref<rm::TouchJoystick> walker;
    rm::Ref<rm::WeaponSet> playerWeapon;
    float sensitivity = 1.0f;
    rm::Ref<rm::GameObject> headShotEffect;
    rm::Ref<rm::Text> grenadeText;
    bool primeG = true;

    void start() override;
    void update() override;
    void onDisable() override;

    void updateSensitivity();
    void onSensitivityValueChange(rm::Slider& slider);
    void onSensitivityValueChange(float value);
    void zoomBtnOnClick();
    void Zooming();
    void walkBtnPreseed();
    void walkBtnUnPressed();
    void runBtnPressed();
    void runBtnUnPressed();
    void selectGrenade();
    void deselectGrenade();
    void selectNextGrenade();
    void disableSelectGrenade();
    void throughGrenade(bool status);
    void reloadWeapon();
    void stopReload();
    void onFireBtnDown();
    void onFireBtnUp();
    void Crouch(bool status);
    void Jump(bool status);
    void changeGun();
    void AddHeadShot();

    void describe(rm::Describer& d) const override;

private:
    void touchLook(rm::FpsInput& in);
    static rm::Sequence decreaseRunInput(MobleInputController& self);
};
