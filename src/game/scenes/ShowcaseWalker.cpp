/*
 * Turns mouse and axis input into a first-person walk. The angles are kept in fields, seeded from
 * the transform at the start, and written back as a whole on each captured frame.
 */
#include "game/scenes/ShowcaseWalker.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputSystem.h"

#include <algorithm>

using namespace rm;

void ShowcaseWalker::start() {
    Vec3 e = transform().eulerAngles();
    // Brings angles above 180 below zero, so 356 becomes -4; otherwise the clamp in update would
    // throw a slight upward look down to 80.
    m_pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
    m_yaw = e.y;
}

void ShowcaseWalker::update() {
    InputSystem* input = engine().service<InputSystem>();
    if (!input) return;
    if (!input->cursorCaptured()) {
        if (input->getMouseButtonDown(MouseButton::Left)) input->setCursorCaptured(true);
        return;
    }
    m_yaw += input->getAxis("Mouse X") * sensitivity;
    m_pitch = std::clamp(m_pitch - input->getAxis("Mouse Y") * sensitivity, -80.0f, 80.0f);
    transform().setEulerAngles(Vec3(m_pitch, m_yaw, 0));
    const float dt = engine().time().deltaTime();
    Vec3 forward = transform().forward(), right = transform().right();
    // Flattened and normalised so that looking down does not slow the walk.
    forward.y = right.y = 0.0f;
    if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
    Vec3 move = forward * input->getAxis("Vertical") + right * input->getAxis("Horizontal");
    Vec3 p = transform().position() + move * speed * dt;
    p.y = 1.7f;
    transform().setPosition(p);
}
