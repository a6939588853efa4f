#pragma once
// Lets a player look round the showcase: a click captures the pointer
// (relative mouse look), WASD walks at eye height, Esc (handled by the
// window) lets the pointer go. Does nothing while the pointer is free, so
// scripted runs and the timedemo keep the camera where they put it.

#include "platform/engine/core/Component.h"

class ShowcaseWalker : public rm::Component {
public:
    float speed = 4.0f;         // metres a second
    float sensitivity = 0.12f;  // degrees a pixel

    void start() override;
    void update() override;

private:
    float m_yaw = 0.0f, m_pitch = 0.0f;
};
