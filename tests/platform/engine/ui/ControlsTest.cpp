/*
 * Drives a slider and a toggle both from code and through simulated pointers, and checks the
 * value, the change events and the visuals that follow it. Pointer input goes through the scene's
 * event system in screen pixels, while the setters are called directly. Listeners collect the
 * reported values in order, so a missing or repeated event shows up as a different list.
 */
#include "UiTestScene.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rm;
using rmtest::UiTestScene;

namespace {

// A 400x40 slider in the middle of a 1280x720 screen, x from 440 to 840.
struct SliderScene : UiTestScene {
    // Members are initialised in the order they are declared, and the later ones use the earlier:
    // the canvas must come before the slider's object, and that object before its component and
    // fill.
    GameObject* c = canvas();
    GameObject* so = element(c, "slider", {0, 0}, {400, 40});
    Slider* slider = so->addComponent<Slider>();
    GameObject* fill = element(so, "fill", {0, 0}, {0, 0});
    std::vector<float> seen;
    SliderScene() {
        // The listener captures this scene, so the scene must stay where it was built.
        slider->onValueChanged.addListener([this](float v) { seen.push_back(v); });
        slider->fillRect = RectTransform::of(*fill);
    }
};

TEST(UiSlider, CodeChangesRaiseTheEventOncePerRealChange) {
    SliderScene s;
    s.slider->setMaxValue(10);
    s.slider->setValue(4);
    s.slider->setValue(4);
    s.slider->setValue(25);  // clamped
    s.slider->setValueWithoutNotify(2);
    // Four calls set a value, yet two events come: the second 4 changes nothing, 25 is reported as
    // the clamped 10, and the silent setter adds no entry.
    EXPECT_EQ(s.seen, (std::vector<float>{4, 10}));
    EXPECT_EQ(s.slider->value(), 2);
    s.slider->setWholeNumbers(true);
    s.slider->setValue(3.6f);
    EXPECT_EQ(s.seen.back(), 4);
    // Narrowing the range re-clamps the value and says so.
    s.slider->setMaxValue(3);
    EXPECT_EQ(s.slider->value(), 3);
    EXPECT_EQ(s.seen.back(), 3);
    // The fill's right anchor is the value's share of the range: 3 of 3 fills the whole track.
    EXPECT_FLOAT_EQ(RectTransform::of(*s.fill)->anchorMax.x, 1.0f);
}

TEST(UiSlider, PressAndDragSetTheValue) {
    SliderScene s;
    s.events().pointerDown(0, {440 + 300, 360});
    // The track runs from 440 to 840, so a press at 740 gives 300 / 400 = 0.75. The move to 540
    // then gives 0.25.
    EXPECT_FLOAT_EQ(s.slider->value(), 0.75f);
    s.events().pointerMove(0, {440 + 100, 360});
    EXPECT_FLOAT_EQ(s.slider->value(), 0.25f);
    s.events().pointerMove(0, {0, 0});  // past the end: clamped
    s.events().pointerUp(0, {0, 0});
    EXPECT_EQ(s.slider->value(), 0.0f);
    EXPECT_EQ(s.seen, (std::vector<float>{0.75f, 0.25f, 0.0f}));
    EXPECT_FLOAT_EQ(RectTransform::of(*s.fill)->anchorMax.x, 0.0f);
}

TEST(UiSlider, NotInteractableIgnoresThePointerButNotCode) {
    SliderScene s;
    s.slider->interactable = false;
    s.events().pointerDown(0, {440 + 300, 360});
    s.events().pointerUp(0, {440 + 300, 360});
    EXPECT_TRUE(s.seen.empty());
    s.slider->setValue(0.5f);
    EXPECT_EQ(s.seen, (std::vector<float>{0.5f}));
}

TEST(UiToggle, ClicksAndCodeFlipItAndShowTheCheck) {
    UiTestScene s;
    GameObject* to = s.element(s.canvas(), "toggle", {0, 0}, {50, 50});
    auto* toggle = to->addComponent<Toggle>();
    GameObject* check = s.element(to, "check", {0, 0}, {40, 40});
    // The check lies over the toggle's centre. With this off, the pointer meets the toggle itself
    // there.
    check->getComponent<Image>()->raycastTarget = false;
    toggle->graphic = check->getComponent<Image>();
    std::vector<bool> seen;
    toggle->onValueChanged.addListener([&](bool on) { seen.push_back(on); });

    EXPECT_TRUE(s.events().tap(to));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->getComponent<Image>()->enabled());
    toggle->setIsOn(true);
    toggle->setIsOn(true);
    toggle->setIsOnWithoutNotify(false);
    // The toggle starts on, so the tap reports false and the first setIsOn(true) reports true. The
    // repeat and the silent change add nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->interactable = false;
    EXPECT_FALSE(s.events().tap(to));
    EXPECT_FALSE(toggle->isOn());
}

} // namespace
