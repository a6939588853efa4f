// SDL events turned into input calls (no SDL_Init needed for these).
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace rm {
namespace {

// Builds SDL events by hand, passes them to SdlInputSource::handle and reads the result from the
// InputSystem behind it after a beginFrame. Events start zeroed and get only the fields a test
// needs, in the union member that matches their type. The tests follow keys, fingers, mouse,
// wheel, controllers and window events along that path, including the scaling from window units to
// drawable pixels, which depends on setWindowSize being called first.
SDL_Event keyEvent(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1. The fixed touchId puts all
// the fingers on one touch device, so only fingerId tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInputSource, KeysByPhysicalPosition) {
    InputSystem in;
    SdlInputSource sdl(in);
    EXPECT_TRUE(sdl.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)));
    sdl.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_0));
    in.beginFrame(0.02f);
    // W is bound to forward, so the scancode shows up through the Vertical axis as well as through
    // the key.
    EXPECT_EQ(in.getAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(in.getKey(Key::Digit0));
    sdl.handle(keyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    // The repeat comes after the release, while the key is up. Taken as a press, it would hold
    // Vertical at 1.
    sdl.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, true));  // auto-repeat is not a press
    in.beginFrame(0.02f);
    EXPECT_EQ(in.getAxisRaw("Vertical"), 0.0f);
}

TEST(SdlInputSource, FingersScaleToTheWindowAndGetSmallIds) {
    InputSystem in;
    SdlInputSource sdl(in);
    sdl.setWindowSize(800, 600);
    sdl.handle(finger(SDL_FINGERDOWN, 123456789, 0.5f, 0.25f));
    sdl.handle(finger(SDL_FINGERDOWN, 987654321, 0.1f, 0.1f));
    in.beginFrame(0.02f);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).fingerId, 0);
    // 0.5 x 800 = 400 and 0.25 x 600 = 150.
    EXPECT_EQ(in.getTouch(0).position, glm::vec2(400.0f, 150.0f));
    EXPECT_EQ(in.getTouch(1).fingerId, 1);

    sdl.handle(finger(SDL_FINGERUP, 123456789, 0.5f, 0.25f));
    // This frame lets the lifted finger be reported before a new one lands and takes over its
    // small id.
    in.beginFrame(0.02f);
    sdl.handle(finger(SDL_FINGERDOWN, 555, 0.0f, 0.0f));
    in.beginFrame(0.02f);
    // The order of the touch list is not part of the check, so either arrangement of ids 0 and 1
    // passes.
    int ids[2] = {in.getTouch(0).fingerId, in.getTouch(1).fingerId};
    EXPECT_TRUE((ids[0] == 1 && ids[1] == 0) || (ids[0] == 0 && ids[1] == 1)) << "the freed id 0 is reused";

    // SDL's mouse copy of a finger is dropped.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes from touches with this id. Letting them through would count
    // one finger twice, as a touch and as a click.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    sdl.handle(m);
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.getMouseButton(MouseButton::Left));
}

// On a HiDPI screen (a 2x drawable) the mouse and fingers land on the pixel
// the UI drew there; look motion keeps SDL's units; a resize keeps the ratio.
TEST(SdlInputSource, PositionsAreInDrawablePixelsOnHiDpiScreens) {
    InputSystem in;
    SdlInputSource sdl(in);
    // The drawable is twice the window in each direction, so mouse positions are multiplied by 2.
    sdl.setWindowSize(800, 600, 1600, 1200);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 50;
    m.motion.xrel = 4;
    sdl.handle(m);
    sdl.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    in.beginFrame(0.02f);
    // (100, 50) in window units becomes (200, 100), while the relative motion of 4 stays 4, so
    // turning speed does not depend on pixel density.
    EXPECT_EQ(in.mousePosition(), glm::vec2(200.0f, 100.0f));
    EXPECT_EQ(in.mouseDelta().x, 4.0f);
    ASSERT_EQ(in.touchCount(), 1);
    // Fingers scale by the drawable size directly: 0.5 x 1600 = 800 and 0.25 x 1200 = 300.
    EXPECT_EQ(in.getTouch(0).position, glm::vec2(800.0f, 300.0f));

    SDL_Event r{};
    r.type = SDL_WINDOWEVENT;
    r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The event carries only the new window size, not a drawable size. The earlier ratio of 2 is
    // kept, so a pointer at 10 lands on 20.
    r.window.data1 = 400;
    r.window.data2 = 300;
    sdl.handle(r);
    m.motion.x = 10;
    m.motion.y = 10;
    sdl.handle(m);
    in.beginFrame(0.02f);
    EXPECT_EQ(in.mousePosition(), glm::vec2(20.0f, 20.0f));
}

TEST(SdlInputSource, MouseMotionWheelAndControllerEvents) {
    InputSystem in;
    in.setCursorCaptured(true);
    SdlInputSource sdl(in);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.xrel = 20;
    m.motion.yrel = -10;
    sdl.handle(m);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    sdl.handle(w);
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    // No device-added event comes first. The axis, button and removal events must carry the same
    // id to be about the same pad.
    a.caxis.which = 3;
    a.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The top of SDL's signed 16-bit axis range, a full pull that is well past the hold threshold.
    a.caxis.value = 32767;
    sdl.handle(a);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 3;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    sdl.handle(b);
    in.beginFrame(0.02f);
    // 20 px x the default 0.1 = 2.0. For Y, SDL counts downward, so -10 becomes +1.0.
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 1.0f);  // moved up
    EXPECT_FLOAT_EQ(in.mouseScroll().y, -1.0f) << "a flipped wheel reads the other way";
    EXPECT_TRUE(in.getButton("Fire1"));
    EXPECT_TRUE(in.getButtonDown("SwitchWeapon"));

    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 3;
    // Removal alone has to let go of the pulled trigger and the held button; no axis or button-up
    // event is sent for them.
    sdl.handle(gone);
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.getButton("Fire1"));
    EXPECT_TRUE(in.getButtonUp("SwitchWeapon"));
}

TEST(SdlInputSource, FocusLossReleasesHeldKeys) {
    InputSystem in;
    SdlInputSource sdl(in);
    sdl.handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    in.beginFrame(0.02f);
    ASSERT_TRUE(in.getButton("Jump"));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up event is sent here, so the release of Space can come only from the focus event.
    sdl.handle(e);
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getButtonUp("Jump"));
}

} // namespace
} // namespace rm
