/*
 * Turns the input record into a velocity and moves the player by it, through an active
 * CharacterController or, without one, by writing the transform. The horizontal part is rebuilt
 * each update, while the vertical part carries over between updates as jump and fall speed.
 * Afterwards it eases the view towards standing or crouching height.
 */
#include "platform/shooter/FpsMotor.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsPlayer.h"

#include <algorithm>

namespace rm {

void FpsMotor::start() { m_groundY = transform().position().y; }

void FpsMotor::onDisable() { m_velocity = Vec3(0.0f); }

void FpsMotor::update() {
    float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;
    auto* in = gameObject().getComponent<FpsInput>();
    Vec2 move = in ? in->move() : Vec2(0.0f);
    m_crouching = in && in->crouch();
    // Crouching wins over sprinting, and sprinting needs forward movement above 0.5, so there is
    // no sprint sideways or backwards.
    float speed = m_crouching ? crouchSpeed : (in && in->sprint() && move.y > 0.5f ? sprintSpeed : walkSpeed);
    // Beyond 1 the stick only decides sprinting; the speed tops out.
    Vec2 dir = move;
    // A diagonal of (1, 1) has length 1.41 and is scaled back to 1; shorter input keeps its
    // length, so half a push walks at half speed.
    float len = glm::length(dir);
    if (len > 1.0f) dir /= len;
    Vec3 planar = transform().right() * dir.x + transform().forward() * dir.y;
    planar.y = 0.0f;
    m_velocity.x = planar.x * speed;
    m_velocity.z = planar.z * speed;
    if (m_grounded && in && in->jump() && !m_crouching) {
        m_velocity.y = jumpSpeed;
        // Must be cleared here: the branch without a controller applies gravity only off the
        // ground, so the player would otherwise rise without end.
        m_grounded = false;
    }
    if (auto* cc = gameObject().getComponent<CharacterController>(); cc && cc->isActiveAndEnabled()) {
        // On the ground a small push down keeps the capsule on slopes and stairs.
        m_velocity.y = m_grounded && m_velocity.y <= 0.0f ? -2.0f : m_velocity.y - gravity * dt;
        cc->move(m_velocity * dt);
        m_grounded = cc->isGrounded();
        if (m_grounded && m_velocity.y < 0.0f) m_velocity.y = 0.0f;
    } else {
        if (!m_grounded) m_velocity.y -= gravity * dt;
        Vec3 p = transform().position() + m_velocity * dt;
        if (p.y <= m_groundY) {
            p.y = m_groundY;
            m_velocity.y = 0.0f;
            m_grounded = true;
        }
        transform().setPosition(p);
    }
    // Once the player is dead, the height of the view belongs to FpsPlayer's drop sequence.
    if (auto* player = gameObject().getComponent<FpsPlayer>(); player && player->viewObject() && !player->isDead()) {
        Transform& v = player->viewObject()->transform();
        Vec3 lp = v.localPosition();
        float target = m_crouching ? crouchViewHeight : player->viewHeight;
        lp.y += (target - lp.y) * std::min(1.0f, 10.0f * dt);
        v.setLocalPosition(lp);
    }
}

void FpsMotor::describe(Describer& d) const {
    d.field("grounded", m_grounded);
    d.field("crouching", m_crouching);
}

} // namespace rm
