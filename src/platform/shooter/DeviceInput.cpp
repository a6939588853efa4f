/*
 * Looks up the input system once, at construction, and forwards each read to it; without one, axes
 * read 0 and buttons false, so callers need no null check.
 */
#include "platform/shooter/DeviceInput.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"

namespace rm {

DeviceInput::DeviceInput(Engine& engine) : m_input(engine.service<InputSystem>()) {}

float DeviceInput::axis(std::string_view name) const { return m_input ? m_input->getAxis(name) : 0.0f; }
bool DeviceInput::button(std::string_view name) const { return m_input && m_input->getButton(name); }
bool DeviceInput::buttonDown(std::string_view name) const { return m_input && m_input->getButtonDown(name); }

} // namespace rm
